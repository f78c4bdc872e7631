#pragma once
// Opens web pages and starts e-mails through the desktop's default handlers.

#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace quillon {

class TGoToWeb {
public:
    QString Url;
    QString EMail;
    QString EMailSubject;

    // Opens Url in the default browser; false when no handler could be started. A handler that
    // starts but then fails calls onFailure later, from the event loop, while owner lives.
    bool OpenPage(QObject* owner, std::function<void()> onFailure) const;
    // Starts a new message to EMail with EMailSubject; false and onFailure as for OpenPage.
    bool SendMail(QObject* owner, std::function<void()> onFailure) const;

    // The mailto request SendMail hands to the desktop.
    QUrl MailRequest() const;
};

}  // namespace quillon
