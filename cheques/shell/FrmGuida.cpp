/*
 * Shows the guide's pages in a text browser with history buttons and a search. Mostra loads a page
 * by setting the browser's source, so pages reached by links, by Contents or by the search all
 * enter the same history. CercaAvanti first searches on from the cursor in the current page and
 * then asks PagineCon for the next page to open.
 */
#include "shell/FrmGuida.h"

#include "base/Programma.h"
#include "base/TabellaTesti.h"
#include "base/Testi.h"
#include "shell/Guida.h"
#include "widgets/Costruzione.h"
#include "widgets/Geometria.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

// The Qt::Window flag makes this a window of its own even with a parent, which still owns it.
FrmGuida::FrmGuida(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(Testo(T::GuidaAssegni));
    const auto pulsante = [this](const char* nome, T testo) {
        auto* p = new QPushButton(Testo(testo), this);
        p->setObjectName(QLatin1String(nome));
        p->setAutoDefault(false);
        return p;
    };
    cmdIndietro = pulsante("cmdIndietro", T::Indietro);
    cmdAvanti = pulsante("cmdAvanti", T::Avanti);
    cmdIndice = pulsante("cmdIndice", T::IndiceGuida);
    lblCerca = new QLabel(Testo(T::CercaNellaGuida), this);
    lblCerca->setObjectName(QStringLiteral("lblCerca"));
    txtCerca = new QLineEdit(this);
    txtCerca->setObjectName(QStringLiteral("txtCerca"));
    lblCerca->setBuddy(txtCerca);
    NomeAccessibile(txtCerca, Testo(T::CercaNellaGuida));
    cmdCerca = pulsante("cmdCerca", T::TrovaNellaGuida);
    txtPagina = new QTextBrowser(this);
    txtPagina->setObjectName(QStringLiteral("txtPagina"));
    txtPagina->setOpenLinks(true);
    txtPagina->setOpenExternalLinks(false);
    NomeAccessibile(txtPagina, Testo(T::GuidaAssegni));
    lblEsito = new QLabel(this);
    lblEsito->setObjectName(QStringLiteral("lblEsito"));

    auto* barra = new QHBoxLayout;
    barra->addWidget(cmdIndietro);
    barra->addWidget(cmdAvanti);
    barra->addWidget(cmdIndice);
    barra->addSpacing(12);
    barra->addWidget(lblCerca);
    barra->addWidget(txtCerca, 1);
    barra->addWidget(cmdCerca);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(barra);
    colonna->addWidget(txtPagina, 1);
    colonna->addWidget(lblEsito);

    // The browser signals only changes in its history, so the buttons must start disabled, as
    // there is nothing to go back or forward to yet.
    cmdIndietro->setEnabled(false);
    cmdAvanti->setEnabled(false);
    connect(txtPagina, &QTextBrowser::backwardAvailable, cmdIndietro, &QWidget::setEnabled);
    connect(txtPagina, &QTextBrowser::forwardAvailable, cmdAvanti, &QWidget::setEnabled);
    connect(cmdIndietro, &QPushButton::clicked, txtPagina, &QTextBrowser::backward);
    connect(cmdAvanti, &QPushButton::clicked, txtPagina, &QTextBrowser::forward);
    // A lambda, because a pointer to Mostra would not carry its default argument, the index page.
    connect(cmdIndice, &QPushButton::clicked, this, [this] { Mostra(); });
    connect(cmdCerca, &QPushButton::clicked, this, &FrmGuida::CercaAvanti);
    connect(txtCerca, &QLineEdit::returnPressed, this, &FrmGuida::CercaAvanti);
    // The outcome shown belongs to the text last searched, so editing that text removes it.
    connect(txtCerca, &QLineEdit::textChanged, lblEsito, &QLabel::clear);
    resize(760, 560);
    TieniDimensione(this);
}

void FrmGuida::showEvent(QShowEvent* evento) {
    // The size is restored before centring, which depends on it. Later shows skip both and leave
    // the window where it was.
    if (!centrata) {
        RipristinaDimensione(this);
        CentraFinestra(this);
    }
    centrata = true;
    QWidget::showEvent(evento);
}

QString FrmGuida::PaginaCorrente() const {
    // Only the path's last part counts: an address ending in index.html#top gives index.html.
    // Before a page is loaded the result is empty.
    return QFileInfo(txtPagina->source().path()).fileName();
}

void FrmGuida::Mostra(const QString& pagina) {
    txtPagina->setSource(IndirizzoGuida(Stato().LinguaCorrente, pagina));
}

void FrmGuida::CercaAvanti() {
    // simplified() trims the ends and reduces inner runs of spaces to one, so a box holding only
    // spaces searches for nothing.
    const QString cercato = txtCerca->text().simplified();
    lblEsito->clear();
    if (cercato.isEmpty())
        return;
    // A match is selected and moves the cursor, so the next call goes on from there.
    if (txtPagina->find(cercato))
        return;
    // Past the page's last place: the next page that holds it, from its start (the page
    // itself last, from its top).
    const QStringList pagine = PagineCon(Stato().LinguaCorrente, cercato, PaginaCorrente());
    if (pagine.isEmpty()) {
        lblEsito->setText(Testo(T::NessunaPaginaCon).arg(cercato));
        return;
    }
    Mostra(pagine.first());
    // find() starts at the cursor. When the page opened is the one already shown, the cursor may
    // still stand at its last match, and without this move the search would miss the earlier ones.
    txtPagina->moveCursor(QTextCursor::Start);
    txtPagina->find(cercato);
}
