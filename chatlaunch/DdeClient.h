#pragma once

#include <QString>

// The helper's conversations with the IRC client. DDE is carried over the D-Bus session bus:
// service S is the bus name "dde." + S (characters outside A-Z a-z 0-9 _ become "_"), topic T
// is the object path "/" + T, and interface "dde.Conversation" offers Request(s) -> s and
// Poke(s, s). Every call waits at most kDdeTimeoutMs.
namespace velquor {

inline constexpr int kDdeTimeoutMs = 2000;
inline constexpr int kWorkTextSize = 300;
inline const QString kDdeInterface = QStringLiteral("dde.Conversation");

enum class DdeMode { Request, Poke };

QString BusNameForService(const QString& service);

// Opens a conversation on service and word (the word is topic and item alike), requests the
// item into workText or pokes workText to it, and closes the conversation again.
bool DdeTransact(const QString& service, const QString& word, QString& workText, DdeMode mode);

// Lets go of what the last transaction left behind.
void FreeDdeHandles();

} // namespace velquor
