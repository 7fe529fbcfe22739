#pragma once
// What the alliance's tests share: the shipped client tables and a fresh player record, with the
// configuration tables each test sets itself.
#include "data/clientData.h"
#include "data/serverData.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "support/transport_env.h"

namespace alliancetest {

class Tables : public testsupport::TransportEnv {
  protected:
    void SetUp() override {
        TransportEnv::SetUp();
        clientData::init();
        modelTables::clientTables = &clientData::data;
        userModel::init();
    }
};

}  // namespace alliancetest
