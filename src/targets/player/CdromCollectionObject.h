#pragma once

#include "targets/player/PlayerObject.h"

namespace player {

// The optical drives present, one element per drive.
class CdromCollectionObject : public PlayerObject {
public:
    explicit CdromCollectionObject(std::shared_ptr<PlayerInstance> instance)
        : PlayerObject(ObjectType::CdromCollection, std::move(instance)) {}

protected:
    automation::Variant Answer(MemberCall& call) override;
};

}  // namespace player
