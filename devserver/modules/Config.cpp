// The configuration sync: "020100" lists the tables and their versions, "020101" sends those asked.
#include "devserver/Module.h"

namespace devserver {
namespace {

json versions(Call& c) {
    return c.config().versionsReply();
}

json tables(Call& c) {
    return c.config().tablesReply(field(c.request, "action"));
}

const Module config{"config", {{"020100", versions}, {"020101", tables}}};

}  // namespace
}  // namespace devserver
