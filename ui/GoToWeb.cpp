/*
 * Builds the URL for a web page or a new mail and hands it to the desktop opener, passing owner
 * and onFailure through.
 */
#include "ui/GoToWeb.h"

#include <QUrlQuery>

#include "ui/DesktopOpener.h"

namespace quillon {

bool TGoToWeb::OpenPage(QObject* owner, std::function<void()> onFailure) const {
    return OpenWithDesktop(QUrl(Url), owner, std::move(onFailure));
}

bool TGoToWeb::SendMail(QObject* owner, std::function<void()> onFailure) const {
    return OpenWithDesktop(MailRequest(), owner, std::move(onFailure));
}

QUrl TGoToWeb::MailRequest() const {
    QUrl request;
    // The parts join to mailto:EMail?subject=EMailSubject.
    request.setScheme("mailto");
    request.setPath(EMail);
    QUrlQuery query;
    query.addQueryItem("subject", EMailSubject);
    request.setQuery(query);
    return request;
}

}  // namespace quillon
