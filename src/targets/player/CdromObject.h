/*
 * Binds an object to one drive by an index fixed at construction.
 */
#pragma once

#include "targets/player/PlayerObject.h"

namespace player {

// One optical drive.
class CdromObject : public PlayerObject {
public:
    CdromObject(std::shared_ptr<PlayerInstance> instance, std::size_t drive)
        : PlayerObject(ObjectType::Cdrom, std::move(instance)), m_drive(drive) {}

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    // Place in the instance's drive list; CdromCollectionObject checks its range before making the
    // object.
    std::size_t m_drive;
};

}  // namespace player
