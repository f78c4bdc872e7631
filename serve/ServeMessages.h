/*
 * Holds the service's texts as constants, so that the code that sends or logs one and the tests
 * share a single spelling. A text that ends in a colon or a space is a beginning, to which the
 * caller appends the detail; the others are complete. Because the constants are inline, the header
 * can be included in many sources without duplicate definitions.
 */
#pragma once
// The fixed texts of the service: the reasons of its refusals, its log lines and its start-up
// errors. Tests compare against these.

namespace quillon::servemsg {

// Refusals of a request, each sent as the response's text and its X-Quillon-Refusal header.
inline constexpr const char* FileKeyRefused = "names a file on the server and is refused over HTTP: ";
// The characters listed are those IsPlainName accepts; the two must change together.
inline constexpr const char* BadPictureName = "bimg takes the name of a picture of the server's picture folder (letters, digits, - and _): ";
inline constexpr const char* NoPictureFolder = "bimg is not offered: the server has no picture folder";
inline constexpr const char* UnknownPicture = "no such picture in the server's picture folder: ";
inline constexpr const char* BadPercentEncoding = "the query has a % not followed by two hexadecimal digits";
inline constexpr const char* BadUtf8 = "the query is not UTF-8 once percent-decoded";
inline constexpr const char* ControlCharacter = "the query holds a control character";
inline constexpr const char* QueryTooLong = "the query is longer than the server's limit of bytes: ";
inline constexpr const char* HeaderTooLarge = "the request's header is larger than the server allows";
inline constexpr const char* TextTooLong = "text is longer than the server's limit of bytes: ";
inline constexpr const char* NotAllowedByPreset = "the preset does not let a request set this key: ";
inline constexpr const char* UnknownPreset = "no such preset: ";
inline constexpr const char* Unsigned = "the request is not signed (sig=)";
inline constexpr const char* BadSignature = "the request's signature does not match";
inline constexpr const char* QueueFull = "the server is busy; try again";
inline constexpr const char* RenderTimeout = "the image took longer than the server's time limit to make";
inline constexpr const char* NotFound = "nothing here: the images are at /gif and /p/NAME";
// RefusalOfHead pairs this with status 405.
inline constexpr const char* MethodNotAllowed = "only GET and HEAD are answered";
// RefusalOfHead sends this with status 400, also for a Transfer-Encoding header alone.
inline constexpr const char* BodyRefused = "a request to this server has no body";
inline constexpr const char* BadRequest = "the request is not HTTP/1.x that this server reads";
inline constexpr const char* Draining = "the server is shutting down";
inline constexpr const char* ImageRefused = "the image cannot be made: ";
inline constexpr const char* ServerFault = "the server failed to make the image";

// Configuration and start-up.
inline constexpr const char* CannotReadConfig = "cannot read the configuration: ";
// Followed by "[section] name", by "[section]" for an unknown section, or by a bare name for a
// setting outside any section.
inline constexpr const char* UnknownSetting = "unknown setting ";
// The full message reads like "bad value for [server] queue: '64k'".
inline constexpr const char* BadSetting = "bad value for ";
inline constexpr const char* BadListenAddress = "not an address to listen on (ADDRESS:PORT, [IPv6]:PORT): ";
// The minimum repeats the 16 bytes that ParseSigningKeys checks; it appends "key 2" for the second
// key, not the key's text.
inline constexpr const char* BadKey = "a signing key is at least 32 hexadecimal digits (16 bytes), in pairs: ";
// Not a message but the name LoadServeConfig looks up in the environment. NoKeyToSign spells it
// out again, so a new name has to go into both.
inline constexpr const char* KeysVariable = "QUILLON_SERVE_KEYS";
inline constexpr const char* CannotListen = "cannot listen on ";
// Logged for an unknown argument and also for --listen or --config without a value after it.
inline constexpr const char* ServeUsage =
    "--serve takes --listen ADDRESS:PORT (any number), --config FILE and --allow-unsigned";
inline constexpr const char* SignUsage = "--sign takes one PATH?QUERY, optionally after --config FILE";
inline constexpr const char* NoKeyToSign = "no signing key: set QUILLON_SERVE_KEYS or keys= in the configuration";

// Log lines.
inline constexpr const char* Listening = "listening on ";
// RunServeMode logs this or NoKeys, not both: with --allow-unsigned, missing keys are not
// mentioned.
inline constexpr const char* UnsignedAllowed = "--allow-unsigned: requests without a signature are served";
inline constexpr const char* NoKeys = "no signing keys: only public presets are served";
inline constexpr const char* DrainStarted = "draining: no new connections, finishing the requests in flight";
inline constexpr const char* DrainFinished = "drained: every request read was answered; exiting";
inline constexpr const char* DrainTimedOut = "grace time over: closing the connections still open; exiting";
inline constexpr const char* Reloaded = "configuration reloaded";
inline constexpr const char* ReloadFailed = "configuration not reloaded, the old one stays: ";
inline constexpr const char* ListenNotReloaded = "the listening addresses change only with a restart";
inline constexpr const char* PoolNotReloaded = "workers and queue change only with a restart";

}  // namespace quillon::servemsg
