#pragma once
// Module loading for data modules: client tables, built-in configuration rows, schema files,
// sheet descriptors and texts. A module is named by a dotted name ("data.clientData",
// "assets.sheet.effect.bong1") and loaded from JSON text; a patched source held by the patch
// store replaces the built-in file. Code cannot be patched: the client is compiled.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace requireFix {

// True when `name` names a data module: safe dotted parts under "data." or "assets." whose
// built-in file exists. Only such names may be patched.
bool isDataModule(const std::string& name);

// Resource path of a data module's built-in file ("data.x.y" -> "assets/data/x/y.json",
// "assets.a.b" -> "assets/a/b.json"); empty for a name that cannot be a data module.
std::string builtinPath(const std::string& name);

// The parsed module, loaded and parsed once per run; the patched source when the patch
// store holds a valid one. nullptr (logged) when neither source gives JSON.
const nlohmann::json* require(const std::string& name);

// Names of the built-in data modules in one folder of modules ("data.configSchema" lists
// "data.configSchema.base", ...), sorted by name.
std::vector<std::string> listModules(const std::string& folder);

// Forgets every loaded module (tests, and the patch store after it was re-read).
void unloadAll();

}  // namespace requireFix
