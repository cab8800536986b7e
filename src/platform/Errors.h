#pragma once
// Failures are exceptions carrying a Turkish text; Abort is the silent one that ends an
// operation without a message (a forbidden edit, a check that the user declined).
#include <QByteArray>
#include <QString>
#include <exception>

namespace tavio {

class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Abort"; }
};

} // namespace tavio
