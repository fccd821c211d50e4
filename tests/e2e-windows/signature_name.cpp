// Prints, as UTF-8, the program name in a signed file's Authenticode
// signature, read the way Windows reads it for its UAC prompt: the signer's
// SpcSpOpusInfo attribute, decoded by crypt32.
//   signature_name FILE
#include <windows.h>

#include <shellapi.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD encoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

// A unique_ptr of void can own this handle because HCRYPTMSG is itself a void pointer; the same
// goes for HCERTSTORE below.
struct MessageCloser {
    void operator()(void* message) const { CryptMsgClose(message); }
};
struct StoreCloser {
    void operator()(HCERTSTORE store) const { CertCloseStore(store, 0); }
};

// Reads the thread's last error, so call it straight after the failing call. In a return statement
// it runs before the local handles are closed, so closing them cannot change the number printed.
int fail(const char* what)
{
    std::fprintf(stderr, "signature_name: %s (error %lu)\n", what, GetLastError());
    return 1;
}

}  // namespace

int main()
{
    // The file's name as Windows gives it, in UTF-16, whatever the code page.
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // The count includes the program's own name. Wrong usage exits with 2, any later failure with
    // 1.
    if (!argv || argc != 2) {
        std::fputs("usage: signature_name FILE\n", stderr);
        return 2;
    }
    HCERTSTORE rawStore = nullptr;
    HCRYPTMSG rawMessage = nullptr;
    // Only a signature embedded in the file itself is accepted. An unreadable file ends up here
    // too; the error number tells the cases apart.
    if (!CryptQueryObject(CERT_QUERY_OBJECT_FILE, argv[1], CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                          CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, &rawStore, &rawMessage,
                          nullptr))
        return fail("no embedded signature");
    const std::unique_ptr<void, StoreCloser> store(rawStore);
    const std::unique_ptr<void, MessageCloser> message(rawMessage);

    // The first call, without a buffer, only asks for the size; the second fills it. The
    // structure's pointers lead into the same buffer, so signerBytes must outlive signer. Index 0
    // takes the first signer alone.
    DWORD size = 0;
    if (!CryptMsgGetParam(rawMessage, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size))
        return fail("no signer");
    std::vector<BYTE> signerBytes(size);
    if (!CryptMsgGetParam(rawMessage, CMSG_SIGNER_INFO_PARAM, 0, signerBytes.data(), &size))
        return fail("no signer");
    const auto* signer = reinterpret_cast<const CMSG_SIGNER_INFO*>(signerBytes.data());

    for (DWORD i = 0; i < signer->AuthAttrs.cAttr; ++i) {
        const CRYPT_ATTRIBUTE& attribute = signer->AuthAttrs.rgAttr[i];
        // An attribute without values is passed over, as the first value is read next.
        if (std::strcmp(attribute.pszObjId, SPC_SP_OPUS_INFO_OBJID) != 0 || attribute.cValue == 0)
            continue;
        const CRYPT_ATTR_BLOB& value = attribute.rgValue[0];
        DWORD opusSize = 0;
        if (!CryptDecodeObject(encoding, SPC_SP_OPUS_INFO_OBJID, value.pbData, value.cbData, 0, nullptr,
                               &opusSize))
            return fail("SpcSpOpusInfo does not decode");
        std::vector<BYTE> opusBytes(opusSize);
        if (!CryptDecodeObject(encoding, SPC_SP_OPUS_INFO_OBJID, value.pbData, value.cbData, 0,
                               opusBytes.data(), &opusSize))
            return fail("SpcSpOpusInfo does not decode");
        const auto* opus = reinterpret_cast<const SPC_SP_OPUS_INFO*>(opusBytes.data());
        if (!opus->pwszProgramName)
            return fail("SpcSpOpusInfo names no program");
        // A length of -1 converts up to and including the terminator, so a name of three ASCII
        // letters gives 4 bytes, and the resize below cuts it back to 3.
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, opus->pwszProgramName, -1, nullptr, 0, nullptr, nullptr);
        std::string name(static_cast<std::size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, opus->pwszProgramName, -1, name.data(), bytes, nullptr, nullptr);
        name.resize(std::strlen(name.c_str()));
        // Bytes, not text: the console's code page must not translate them.
        std::fwrite(name.data(), 1, name.size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    // Finding no such attribute is not a failed Windows call, so the error is zeroed to keep a
    // stale number out of the message.
    SetLastError(0);
    return fail("the signature has no SpcSpOpusInfo");
}
