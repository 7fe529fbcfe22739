// The login scene: the backdrop in front of which the channel logs an account in.
#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "engine/display/Image.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/default/backdrop.h"
#include "sdks/sdk.h"
#include "ui/module/button.h"
#include "util/numText.h"

using nlohmann::json;

namespace scene::default_ {

namespace {

// A key that was not passed counts as false.
bool isTrue(const engine::composer::Params& params, const char* key) {
    return params.has(key) && params.values[key] == true;
}

}  // namespace

// Control runs through callbacks: create prepares the screen and asks for the route data, its
// arrival starts the login, and a completed login stores the account and moves on to the area
// screen.
class loginView : public LayoutScreen<BackdropNodes> {
  public:
    void create(const engine::composer::Params& params) override {
        const bool isAutoLogin = isTrue(params, "isAutoLogin");
        gMusic::playBGM("login");
        clearOverlays();
        dressBackdrop(*layout(), nodes, 1, false);
        nodes.gRoute->isVisible = false;
        nodes.imgChangeAct->isVisible = false;
        nodes.imgContant->isVisible = false;
        // Route data from an earlier visit is dropped unless the caller passes noGetRoute as true.
        if (!isTrue(params, "noGetRoute")) sdk::state._routeData = nullptr;
        runtimeData::data.isInGame = false;

        // Both channel handlers are set before the route data is requested, because its answer
        // calls login and the reply needs a receiver.
        sdk::setLogoutComplete([] {
            sdk::submitExtraData(4);
            sdk::login(false);
        });
        // The channel answers whenever it likes: what it says reaches only a login screen still shown.
        sdk::setSdkLoginComplete(owned([](const json& reply) {
            // The user record is reset first and the guid written afterwards, so the new account
            // doesn't start from the previous one's data.
            userModel::init();
            const json& info = reply.value("info", json::array());
            if (info.is_array() && !info.empty()) userModel::setGuid(reply::Value(info[0]).written());
            if (const json& special = reply.value("special", json()); special.is_array()) {
                // The array is read by position: the first element is the test account value, the
                // second the operation value. A short array supplies null for the missing one, and
                // a value toInt rejects leaves the field as it was.
                if (auto test = numText::toInt(special.size() > 0 ? special[0] : json()))
                    runtimeData::data.isTestAccount = static_cast<int>(*test);
                if (auto operation = numText::toInt(special.size() > 1 ? special[1] : json()))
                    runtimeData::data.isOperation = static_cast<int>(*operation);
            }
            gFunc::gotoScene("default.routeView");
        }));
        sdk::_requestRouteData(owned([isAutoLogin](const json& routeData) {
            runtimeData::data.routeData = routeData;
            sdk::login(isAutoLogin);
        }));

        // Elsewhere than on iOS a button lets the player start a login by hand, for instance after
        // closing the channel's own.
        if (!runtimeData::isIOS()) {
            ui::ButtonOptions o;
            o.default_ = "assets/image/button/btn4.png";
            o.over = "assets/image/button/btn4_over.png";
            o.parent = view().get();
            o.x = engine::kContentWidth / 2;
            o.y = engine::kContentHeight - 200;
            o.onRelease = [](const engine::Event&) { sdk::login(false); };
            auto button = ui::newButton(o);
            button->name = "btnLogin";
            fix::newImage(button.get(), "assets/image/title/title169.png");
        }
    }
};

REGISTER_VIEW("default.loginView", loginView, .layout = kBackdropLayout);

}  // namespace scene::default_
