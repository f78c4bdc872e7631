#include "ui/GoToWeb.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace quillon {

bool TGoToWeb::OpenPage() const { return QDesktopServices::openUrl(QUrl(Url)); }

bool TGoToWeb::SendMail() const { return QDesktopServices::openUrl(MailRequest()); }

QUrl TGoToWeb::MailRequest() const {
    QUrl request;
    request.setScheme("mailto");
    request.setPath(EMail);
    QUrlQuery query;
    query.addQueryItem("subject", EMailSubject);
    request.setQuery(query);
    return request;
}

}  // namespace quillon
