#pragma once
// Where the program's links lead. The maker's pages live under the reserved example domain.

namespace quillon {

inline constexpr const char* MakerWebSite = "https://example.com/quillon/";
inline constexpr const char* MailingListPage = "https://example.com/quillon/mailing-list/";
inline constexpr const char* ContactFormPage = "https://example.com/quillon/contact/";
inline constexpr const char* UpdaterDownloadPage = "https://example.com/quillon/updater/";
inline constexpr const char* AuthorEmail = "quillon@example.com";

}  // namespace quillon
