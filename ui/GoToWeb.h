#pragma once
// Opens web pages and starts e-mails through the desktop's default handlers.

#include <QString>
#include <QUrl>

namespace quillon {

class TGoToWeb {
public:
    QString Url;
    QString EMail;
    QString EMailSubject;

    // Opens Url in the default browser; false when no handler could be started.
    bool OpenPage() const;
    // Starts a new message to EMail with EMailSubject; false when no mail program could be started.
    bool SendMail() const;

    // The mailto request SendMail hands to the desktop.
    QUrl MailRequest() const;
};

}  // namespace quillon
