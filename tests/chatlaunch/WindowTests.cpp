// The helper's start, its set-up window and its dialogs, as a person sees them.
#include "AskDialog.h"
#include "Beep.h"
#include "HelperSettings.h"
#include "InstallDialog.h"
#include "LinkDialog.h"
#include "LinkRequest.h"
#include "NomiAccessibili.h"
#include "ProfileFile.h"
#include "StampaQString.h"
#include "Unscramble.h"
#include "Velquor.h"
#include "VelquorTestSupport.h"
#include "WarnDialog.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>

using namespace velquor;
using namespace velquor::test;

namespace {

// Ties a scratch folder, a bus name and a dialog script together for one test. The folder plays
// the program folder, and the bus name goes both into the settings written there and to the fake
// client. Members are destroyed in reverse order, so the dialog script ends before the folder it
// may still refer to.
class WindowTest : public testing::Test {
protected:
    // Replaces the whole settings file, so a name saved by an earlier round in the same test
    // cannot make a later one pass.
    void UseSettings(const QString& exe, const QString& ini = {}) {
        dir.Write("velquor.ini", SettingsFile(exe, ini, service));
    }
    QString Setting(const char* key) const {
        return ReadProfileString(dir.File("velquor.ini"), "Main", key, "<none>", 300);
    }
    // Builds a new helper for the run and returns its last result. The tests expect 0 when no
    // request is carried out, 1 when the client program was started for a link, and 2 when no
    // client program was found.
    int Run(const QStringList& arguments) {
        Velquor helper(dir.Path());
        helper.Run(arguments);
        return helper.LastResult();
    }

    ScratchDir dir;
    QString service = UniqueService();
    DialogScript dialogs;
};

// The call goes through QDialog because QFileDialog's own accept() is protected; being virtual, it
// still runs. A failed ASSERT leaves only this function, so the caller's code goes on after it.
void ChooseFile(QDialog* dialog, const QString& path) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(files, nullptr);
    files->selectFile(path);
    dialog->accept(); // QFileDialog's own accept, which checks the choice
}

TEST_F(WindowTest, AMissingLinkFileBeepsAndShowsNothing) {
    // The counter may already hold beeps of earlier tests, so only the difference counts.
    const int beeps = BeepCount();
    EXPECT_EQ(Run({dir.File("no such file.chat")}), 0);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(dialogs.Shown().isEmpty());
}

TEST_F(WindowTest, NoRequestOpensTheSetUpWindow) {
    UseSettings(dir.File("gone.exe"));
    // Two ways of asking for nothing: no argument, and a link file that names a nick and a port
    // but neither server nor channel.
    const QStringList commandLines[] = {{}, {dir.Write("empty.chat", "nick me\nport 7000\n")}};
    for (const QStringList& commandLine : commandLines) {
        QStringList seen;
        // The answer runs inside Run() below, while the locals it captures by reference are still
        // alive. One is queued per round, since each round opens the window once.
        dialogs.Expect("INSTALL_DLG", [&](QDialog* d) {
            seen << d->windowTitle() << ControlText(d, "113") << ControlText(d, "110");
            for (int control = 103; control <= 107; ++control)
                EXPECT_EQ(ControlText(d, QString::number(control)), SetupText(control));
            EXPECT_EQ(d->focusWidget(), d->findChild<QPushButton*>("1"));
            Click(d, "2");
        });
        EXPECT_EQ(Run(commandLine), 0);
        // The path label "113" is empty although Exe is set, because gone.exe does not exist. The
        // setting itself must survive, as the check after the loop shows.
        EXPECT_EQ(seen, QStringList({"Velquor32 v4.6", "", service}));
    }
    EXPECT_EQ(dialogs.Shown(), QStringList({"INSTALL_DLG", "INSTALL_DLG"}));
    EXPECT_EQ(Setting("Exe"), dir.File("gone.exe")); // Cancel saves nothing
}

TEST_F(WindowTest, SetUpOkWithoutARequestOnlySaves) {
    FakeProgram program(dir.Path());
    UseSettings(program.Path());
    // Changes only the bus name. Exe names a program that does exist, so it must come back
    // unchanged, and with no request to carry out the program must not be started.
    dialogs.Expect("INSTALL_DLG", [](QDialog* d) {
        d->findChild<QLineEdit*>("110")->setText("OtherClient");
        Click(d, "1");
    });
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(Setting("Dde").toStdString(), "OtherClient");
    EXPECT_EQ(Setting("Exe"), program.Path());
    EXPECT_FALSE(program.WasStarted());
}

// The set-up window's bus name box takes 99 characters, its buffer less one: typed or pasted,
// a name of 98 or 99 is saved whole, one of 100 is cut to 99.
TEST_F(WindowTest, TheBusNameBoxTakesItsBufferLessOne) {
    FakeProgram program(dir.Path());
    for (const int length : {kDdeNameSize - 2, kDdeNameSize - 1, kDdeNameSize}) {
        for (const bool typed : {true, false}) {
            UseSettings(program.Path());
            dialogs.Expect("INSTALL_DLG", [&](QDialog* d) {
                auto* box = d->findChild<QLineEdit*>("110");
                // Selecting the old name makes the new text replace it; otherwise it would be
                // added to the service name already in the box. keyClicks sends one key event per
                // character, while insert() puts the text in at once, so the limit is tried both
                // ways.
                box->selectAll();
                if (typed)
                    QTest::keyClicks(box, QString(length, u'D'));
                else
                    box->insert(QString(length, u'D'));
                Click(d, "1");
            });
            EXPECT_EQ(Run({}), 0);
            EXPECT_EQ(Setting("Dde"), QString(std::min(length, kDdeNameSize - 1), u'D'))
                << length << (typed ? " typed" : " pasted");
        }
    }
}

TEST_F(WindowTest, SetUpOkRunsARequestThatFoundNoClientProgramAgain) {
    // With no program set and no client on the bus, the link request fails first, and that is what
    // brings up the set-up window here.
    UseSettings("");
    // The name has no .exe ending, so it can only be picked under "All files (*)", the filter the
    // first file dialog must start with.
    FakeProgram program(dir.Path(), "zandrel");
    dir.Write("Client.INI", "[client]\n");
    QStringList fields;
    dialogs.Expect("INSTALL_DLG", [&](QDialog* d) {
        // Each click returns only after the file dialog it opened has been answered, so both
        // labels are filled when they are read. The two answers queued for "1536" are used in
        // order: program first, then ini file.
        Click(d, "112");
        Click(d, "109");
        fields << ControlText(d, "113") << ControlText(d, "111");
        Click(d, "1");
    });
    dialogs.Expect("1536", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Velquor Select Exe file...");
        auto* files = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters(), QStringList({"EXE files(*.exe)", "All files (*)"}));
        EXPECT_EQ(files->selectedNameFilter().toStdString(), "All files (*)");
        ChooseFile(d, program.Path());
    });
    dialogs.Expect("1536", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Velquor Select Ini file...");
        auto* files = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters(), QStringList({"INI files(*.ini)", "All files (*)"}));
        EXPECT_EQ(files->selectedNameFilter().toStdString(), "INI files(*.ini)");
        ChooseFile(d, dir.File("Client.INI"));
    });

    EXPECT_EQ(Run({dir.Write("link.chat", "server s.net\nchannel c\n")}), 1);
    // The chosen path keeps its letter case, so that it still names the file.
    const QString ini = dir.File("Client.INI");
    EXPECT_EQ(fields, QStringList({program.Path(), ini}));
    EXPECT_EQ(Setting("Exe"), program.Path());
    EXPECT_EQ(Setting("Ini"), ini);
    EXPECT_TRUE(QFileInfo::exists(Setting("Ini")));
    // The link gave no port and a bare channel name: "s.net" becomes s.net:6667 and "c" becomes
    // #c. The chosen ini file is passed ahead of both.
    EXPECT_EQ(program.Arguments(), QStringList({"-i" + ini, "-ss.net:6667", "-j#c"}));
    EXPECT_TRUE(dialogs.Unexpected().isEmpty());
}

// Installed under /usr, even root's set-up is saved in the user's folder, starting from the
// system's default, and the package's folder is left as the package made it.
TEST_F(WindowTest, SetUpOfAProgramUnderUsrSavesForTheUser) {
    FakeProgram program(dir.Path());
    SystemSettings system(dir, SettingsFile(program.Path(), "", "System"));
    // These two checks stop the test before the helper runs if a settings file already lies in
    // /usr/bin or if saving would go there.
    ASSERT_FALSE(QFileInfo::exists("/usr/bin/velquor.ini"));
    ASSERT_EQ(SettingsStore("/usr/bin").WritePath(), SystemSettings::UserFile());
    QStringList shown;
    dialogs.Expect("INSTALL_DLG", [&](QDialog* d) {
        shown << ControlText(d, "113") << ControlText(d, "110");
        d->findChild<QLineEdit*>("110")->setText("Mine");
        QTest::mouseClick(d->findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    // Built by hand because the fixture's Run() always uses the scratch folder as the program
    // folder.
    Velquor helper(QStringLiteral("/usr/bin"));
    EXPECT_EQ(helper.Run({}), 0);
    EXPECT_EQ(shown, QStringList({program.Path(), "System"}));
    const QString saved = SystemSettings::UserFile();
    // Exe was never edited and came from the system's default, yet it must be in the user's file
    // too, beside the changed name.
    EXPECT_EQ(ReadProfileString(saved, "Main", "Exe", "", 300), program.Path());
    EXPECT_EQ(ReadProfileString(saved, "Main", "Dde", "", 100).toStdString(), "Mine");
    EXPECT_FALSE(QFileInfo::exists("/usr/bin/velquor.ini"));
    EXPECT_TRUE(dialogs.Unexpected().isEmpty());
}

TEST_F(WindowTest, AFailedSaveIsShownAndKeepsTheSetUpWindowOpen) {
    // A folder where the settings file should be: no write can replace it, not even root's.
    ASSERT_TRUE(QDir().mkpath(dir.File("velquor.ini")));
    FakeProgram program(dir.Path());
    bool openAfterOk = false;
    dialogs.Expect("INSTALL_DLG", [&](QDialog* d) {
        d->findChild<QLabel*>("113")->setText(program.Path());
        QTest::mouseClick(d->findChild<QPushButton*>("1"), Qt::LeftButton);
        // The click on OK returns after the failure message has been shown and answered, so this
        // reads the window's state after the failed save. Cancel then closes it; without that
        // Run() would not return.
        openAfterOk = d->isVisible();
        QTest::mouseClick(d->findChild<QPushButton*>("2"), Qt::LeftButton);
    });
    QString prompt;
    dialogs.Expect("SaveFailed", [&](QDialog* d) {
        // The message must be the active modal window, above the set-up window, and the same
        // dialog the script was handed.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_EQ(box, d);
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->windowTitle().toStdString(), "Velquor32 v4.6");
        prompt = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });

    // The request found no client program; a save that failed must not run it again.
    EXPECT_EQ(Run({dir.Write("link.chat", "server s.net\nchannel c\n")}), 2);
    EXPECT_TRUE(openAfterOk);
    EXPECT_TRUE(prompt.contains(dir.File("velquor.ini"))) << prompt.toStdString();
    EXPECT_EQ(dialogs.Shown(), QStringList({"INSTALL_DLG", "SaveFailed"}));
    EXPECT_TRUE(dialogs.Unexpected().isEmpty());
    EXPECT_FALSE(program.WasStarted());
    EXPECT_TRUE(QFileInfo(dir.File("velquor.ini")).isDir());
}

TEST_F(WindowTest, ConfirmationBeforeConnecting) {
    // The text after "confirm" counts by how it starts, not as a number: "1yes" still asks, while
    // "01" connects without asking.
    struct Case {
        const char* confirm;
        const char* button; // nullptr: no dialog expected
        QStringList pokes;
    } cases[] = {
        {"1", "2", {}},
        {"1yes", "1", {"s.net,6668,#c,1"}},
        {"01", nullptr, {"s.net,6668,#c,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm);
        // This version and this state bring up neither the version warning nor the question about
        // another server, so the confirmation is the only dialog that can show.
        FakeIrcClient client(service, {"VERSION=Zandrel v4.6", "CONNECTED=not connected"});
        ASSERT_TRUE(client.Ready());
        UseSettings("");
        QStringList seen;
        if (c.button)
            dialogs.Expect("LINK_DLG", [&](QDialog* d) {
                seen << d->windowTitle() << ControlText(d, "114") << ControlText(d, "115");
                EXPECT_EQ(d->focusWidget(), d->findChild<QPushButton*>("1"));
                // pos() includes the window frame, so the frame's size is used for centring, not
                // the size of the contents. The area is the whole screen, panels included.
                EXPECT_EQ(d->pos(),
                          CentredPosition(d->screen()->geometry(), d->frameGeometry().size()));
                Click(d, c.button);
            });
        Run({dir.Write("link.chat", QByteArray("server s.net\nport 6668\nchannel c\nconfirm ") +
                                        c.confirm + "\n")});
        EXPECT_EQ(client.Pokes(), c.pokes);
        if (c.button) {
            EXPECT_EQ(seen, QStringList({"Velquor Connect", "s.net:6668", "#c"}));
        }
        // Cancel must come before the client is contacted at all: not even a VERSION request may
        // be recorded. In the last case c.button is null, which gives a null QString that does not
        // equal "2".
        if (QString(c.button) == "2") {
            EXPECT_TRUE(client.Records().isEmpty());
        }
    }
    EXPECT_TRUE(dialogs.Unexpected().isEmpty());
}

TEST_F(WindowTest, AskDialogsOpenWithTheFirstChoice) {
    LinkRequest request;
    request.server = "s.net";
    request.port = "6668";
    request.channel = "#c";
    AskDialog withChannel(nullptr, "irc.current.net:6667", request);
    // The first dialog is already built, so clearing the channel here must not change it; the
    // checks below rely on that.
    request.channel.clear();
    AskDialog withoutChannel(nullptr, "irc.current.net:6667", request);
    for (AskDialog* d : {&withChannel, &withoutChannel}) {
        d->show();
        EXPECT_TRUE(d->findChild<QRadioButton*>("117")->isChecked());
        EXPECT_FALSE(d->findChild<QRadioButton*>("118")->isChecked());
        EXPECT_FALSE(d->findChild<QRadioButton*>("119")->isChecked());
        EXPECT_EQ(d->windowTitle().toStdString(), "Velquor Confirmation");
    }
    // isVisible() is true for a child only once its window is shown, hence the show() in the loop.
    // Without a channel the second choice must be disabled as well as hidden.
    EXPECT_TRUE(withChannel.findChild<QRadioButton*>("118")->isVisible());
    EXPECT_FALSE(withoutChannel.findChild<QRadioButton*>("118")->isVisible());
    EXPECT_FALSE(withoutChannel.findChild<QRadioButton*>("118")->isEnabled());
    EXPECT_EQ(ControlText(&withoutChannel, "117").toStdString(), "&Change to the new server");
}

// The picture the desktop shows for the program, drawn at a window icon's size.
QImage InstalledIcon(int size) {
    QSvgRenderer picture(QStringLiteral(VELQUOR_ICON_FILE));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the picture may leave some uncovered, so it is
    // cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.render(&painter);
    return image;
}

// Compares pixels at three sizes. QImage's comparison also looks at size and format, hence the
// conversion; an icon that can only give a smaller pixmap than asked for fails too.
bool CarriesTheInstalledIcon(const QWidget* window) {
    for (const int size : {16, 32, 64})
        if (window->windowIcon().pixmap(size).toImage().convertToFormat(
                QImage::Format_ARGB32_Premultiplied) != InstalledIcon(size))
            return false;
    return true;
}

TEST_F(WindowTest, EveryWindowCarriesTheInstalledIcon) {
    QStringList without;
    // Notes the window's name instead of failing at once, so one run lists the windows that lack
    // the icon.
    const auto check = [&](QWidget* window) {
        if (!CarriesTheInstalledIcon(window))
            without << window->objectName();
    };
    const auto checkAnd = [&](const char* control) {
        // The control is captured by value, since the parameter is gone when the returned answer
        // runs; check lives until the end of the test and can be held by reference.
        return [&, control](QDialog* d) {
            check(d);
            Click(d, control);
        };
    };

    // The set-up window, the hidden window behind it, the file dialog and the failed save.
    ASSERT_TRUE(QDir().mkpath(dir.File("velquor.ini")));
    dialogs.Expect("INSTALL_DLG", [&](QDialog* d) {
        check(d);
        check(d->parentWidget());
        // The order matters: 112 opens the file dialog, 1 fails to save because a folder stands in
        // place of the settings file, and 2 closes the window that stayed open.
        Click(d, "112");
        Click(d, "1");
        Click(d, "2");
    });
    dialogs.Expect("1536", [&](QDialog* d) {
        check(d);
        d->reject();
    });
    dialogs.Expect("SaveFailed", [&](QDialog* d) {
        check(d);
        d->accept();
    });
    Run({});
    // The folder must go before UseSettings() can write a file of the same name.
    ASSERT_TRUE(QDir(dir.File("velquor.ini")).removeRecursively());

    // The confirmation and the version warning.
    {
        FakeIrcClient client(service, {"VERSION=Zandrel v4.5 16bit"});
        ASSERT_TRUE(client.Ready());
        UseSettings("");
        dialogs.Expect("LINK_DLG", checkAnd("1"));
        dialogs.Expect("WARN_DLG", checkAnd("1"));
        Run({dir.Write("link.chat", "server s.net\nchannel c\nconfirm 1\n")});
    }
    // What to do when the client is connected elsewhere, with and without a channel.
    for (const QByteArray link : {"server s.net\nchannel c\n", "server s.net\n"}) {
        // The client reports a server other than s.net, which makes the helper ask. The settings
        // written in the block above still apply.
        FakeIrcClient client(service, {"VERSION=Zandrel v4.6", "CONNECTED=Connected",
                                       "SERVERPORT=irc.current.net:6667"});
        ASSERT_TRUE(client.Ready());
        dialogs.Expect(link.contains("channel") ? "ASK_DLG" : "ASK2_DLG", checkAnd("2"));
        Run({dir.Write("link.chat", link)});
    }

    EXPECT_EQ(dialogs.Shown(), QStringList({"INSTALL_DLG", "1536", "SaveFailed", "LINK_DLG",
                                            "WARN_DLG", "ASK_DLG", "ASK2_DLG"}));
    EXPECT_TRUE(dialogs.Unexpected().isEmpty());
    EXPECT_EQ(without.join(u' ').toStdString(), "");
}

// Pictures of every dialog for a person to look at, kept in the folder VELQUOR_SHOTS names
// (a scratch folder otherwise); no dialog shows the password, and a screen reader finds a name
// for each control of each one.
TEST_F(WindowTest, PicturesOfTheDialogsAndNamesOfTheirControls) {
    // Used when VELQUOR_SHOTS is unset; the pictures then vanish with this folder at the end of
    // the test.
    ScratchDir pictures;
    const QString asked = qEnvironmentVariable("VELQUOR_SHOTS");
    const QString shots = asked.isEmpty() ? pictures.Path() : asked;
    ASSERT_TRUE(QDir().mkpath(shots));
    LinkRequest request;
    request.server = "irc.example.net";
    request.port = "6667";
    request.channel = "#velquor";
    request.password = "secret";
    HelperSettings settings;
    settings.exe = "/opt/zandrel/zandrel.exe";
    settings.ini = "/home/user/.zandrel/zandrel.ini";
    SettingsStore store(dir.Path());

    LinkDialog link(nullptr, request, true);
    WarnDialog warn(nullptr, "Zandrel v4.5 16bit");
    AskDialog ask(nullptr, "irc.current.net:6667", request);
    LinkRequest noChannel = request;
    noChannel.channel.clear();
    AskDialog ask2(nullptr, "irc.current.net:6667", noChannel);
    InstallDialog install(nullptr, settings, store, true, {});
    // The list's type is spelled out because the pointers are of different classes, from which no
    // common type would be deduced.
    for (QDialog* d : std::initializer_list<QDialog*>{&link, &warn, &ask, &ask2, &install}) {
        d->show();
        // The file is named after the dialog's objectName, so two dialogs sharing a name would
        // overwrite each other's picture.
        EXPECT_TRUE(d->grab().save(shots + "/" + d->objectName() + ".png"));
        for (QLabel* label : d->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains("secret")) << d->objectName().toStdString();
        EXPECT_EQ(ControlliSenzaNome(d).join(", ").toStdString(), "")
            << d->objectName().toStdString();
        d->close();
    }
}

} // namespace
