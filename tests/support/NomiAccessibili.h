#pragma once

// What a screen reader finds in a window: every control the focus can reach must be read by a
// name, the caption it carries or the one beside it, without blanks around it.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace dettaglio {

inline void CercaSenzaNome(QAccessibleInterface* i, QStringList& trovati) {
    if (!i || !i->isValid())
        return;
    // A button or a label reads its own caption; any other control is read by the caption
    // beside it, given as its name, not by the text it holds nor by its label's text with
    // the colon.
    const auto* controllo = qobject_cast<const QWidget*>(i->object());
    const QString nome = controllo && !qobject_cast<const QAbstractButton*>(controllo) &&
                                 !qobject_cast<const QLabel*>(controllo)
                             ? controllo->accessibleName()
                             : i->text(QAccessible::Name);
    // A sign alone ("?") is no name either.
    const bool parola = std::any_of(nome.begin(), nome.end(), [](QChar c) { return c.isLetter(); });
    if (i->state().focusable &&
        (!parola || nome != nome.trimmed() || nome.endsWith(u':') || nome.contains(u'&'))) {
        const QObject* o = i->object();
        const QString chi =
            o && !o->objectName().isEmpty()
                ? o->objectName()
                : (o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("?"));
        trovati << (nome.isEmpty() ? chi : chi + QStringLiteral(" \"") + nome + u'"');
    }
    // The rows and cells of a list or a table are its data, not controls.
    const QAccessible::Role ruolo = i->role();
    if (ruolo == QAccessible::Table || ruolo == QAccessible::List || ruolo == QAccessible::Tree ||
        ruolo == QAccessible::ComboBox)
        return;
    for (int n = 0; n < i->childCount(); ++n)
        CercaSenzaNome(i->child(n), trovati);
}

} // namespace dettaglio

// The focusable controls of the window without a name, or with a name padded with blanks,
// each by its object name (and the padded name).
inline QStringList ControlliSenzaNome(QWidget* finestra) {
    QStringList trovati;
    dettaglio::CercaSenzaNome(QAccessible::queryAccessibleInterface(finestra), trovati);
    return trovati;
}
