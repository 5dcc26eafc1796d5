// Fuzz target: the messenger's datagrams and message records. The bytes are read as they came (so
// the signature check is hit), and once more signed with the key, so that the readers behind the
// check see them too.
#include "fuzzsupport.h"

#include <string>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/net/nmessagewire.h"
#include "frame/graphed/net/nmessenger.h"

namespace {

const std::string kKey(32, 'k');

} // namespace

void fuzz::makeSeeds()
{
    FMessage message("kSendHalloMsg");
    message.setInt("msgPort", 6991);
    message.setObject("a", new CmString("text"), true);
    message.setObject("b", new CmString("more"), true);
    message.setFloat("c", 1.5f);
    const std::string record = nwire::sealMessage("kNetMessengerName", message, kKey);
    addSeed("record", record.substr(0, record.size() - nwire::kMacSize));
    addSeed("hello", std::string("pock...pock...QUILLMARK Oxbeam ZQ 1.0 6991"));
    addSeed("bye", std::string("bye byeOther Version 2 6993"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static NMessenger* messenger = new NMessenger();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string text;
    (void)nwire::openDatagram(bytes.data(), static_cast<int32_t>(bytes.size()), kKey, text);
    CmCString name;
    if (FMessage* raw = nwire::openMessage(bytes.data(), static_cast<int32_t>(bytes.size()), kKey, name))
        raw->release();
    const std::string signedBytes = nwire::signBytes(bytes, kKey);
    if (FMessage* message = nwire::openMessage(signedBytes.data(), static_cast<int32_t>(signedBytes.size()), kKey, name)) {
        (void)nwire::textOf(*message, "a");
        message->release();
    }
    if (nwire::openDatagram(signedBytes.data(), static_cast<int32_t>(signedBytes.size()), kKey, text))
        if (FMessage* message = messenger->parseDatagram(text, "10.0.0.1"))
            message->release();
    return 0;
}
