#pragma once
// The platform widgets in one include, and their hooks into the scripted driver.
#include "engine/widget/Alert.h"
#include "engine/widget/ScrollView.h"
#include "engine/widget/TableView.h"
#include "engine/widget/TextField.h"
#include "engine/widget/WebView.h"

namespace engine::widget {

// Plugs text fields into the driver: `type PATH TEXT` types into the field at PATH (or the
// first field inside it) and `expect PATH TEXT` reads a field's text. Made fields install
// this once; call it with force after driver::resetHooks().
void installDriverHooks(bool force = true);

}  // namespace engine::widget
