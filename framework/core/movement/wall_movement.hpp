/*
 * Gives wall movements their common base. A variant overrides WantsCling to ask for control and
 * DoCling to act, guided by settings that say which walls count and how many colliders are
 * required. The accessors are virtual, so a variant can compute a setting instead of storing it.
 */
#pragma once
#include <string>

#include "framework/core/movement/base_movement.hpp"

namespace Kinetra {

class WallMovement : public BaseMovement<WallMovement> {
public:
    // Zero-based, so with MovementVariableCount at 2 this is the last slot.
    static constexpr int RequiredCollidersIndex = 1;
    static constexpr int MovementVariableCount = 2;
    static constexpr int DefaultRequiredColliders = 2;
    static MovementInfo Info() {
        return {"Wall Movement", "The base wall movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    MovementFamily Family() const final { return MovementFamily::WALL; }
    virtual bool WantsCling() { return false; }
    virtual void DoCling() {}
    virtual bool ClingToAllWalls() const { return clingToAllWalls; }
    virtual void ClingToAllWalls(bool v) { clingToAllWalls = v; }
    virtual bool DetectWallsByTag() const { return detectWallsByTag; }
    virtual void DetectWallsByTag(bool v) { detectWallsByTag = v; }
    virtual const std::string& WallLayerOrTagName() const { return wallLayerOrTagName; }
    virtual void WallLayerOrTagName(std::string v) { wallLayerOrTagName = std::move(v); }
    virtual int RequiredColliders() const { return requiredColliders; }
    virtual void RequiredColliders(int v) { requiredColliders = v; }
    // Clinging opts out of the base class's default, which is to allow rotations.
    bool ShouldDoRotations() const override { return false; }

protected:
    bool clingToAllWalls = false;
    // Selects whether wallLayerOrTagName is read as a tag or as a layer name.
    bool detectWallsByTag = false;
    std::string wallLayerOrTagName;
    int requiredColliders = DefaultRequiredColliders;
};

} // namespace Kinetra
