#include "model/userModel.h"

namespace userModel {

Data data;
SceneData sceneData;
int routeChange = 0;
Services services;

void init() {
    data = Data{};
    sceneData = SceneData{};
}

}  // namespace userModel
