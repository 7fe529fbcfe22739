#pragma once
// The punitive expedition's unlock test, which the city map asks.
#include <cstdint>

#include "gamelib/SceneModel.h"
#include "gamelib/homeContract.h"

namespace scene::map {

class taofaViewModel : public SceneModel, public homeContract::OpenEntry {
  public:
    // Once the campaign stands beyond chapter openChapter.
    bool getIsOpen() const override;
    // The chapter that must be cleared first.
    static constexpr int64_t kOpenChapter = 80;
    int64_t openChapter() const { return kOpenChapter; }
};

}  // namespace scene::map
