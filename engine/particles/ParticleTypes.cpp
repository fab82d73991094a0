/*
 * Describes particle systems and trails to a Registry under string names, so that data files can
 * set their fields and name their methods. Both types are entered in one call behind a single
 * guard, the lookup of ParticleSystem. The enums go in ahead of the type whose fields use
 * SimulationSpace.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"

namespace quorvel {

void registerParticleTypes(Registry& r) {
    if (r.find<ParticleSystem>()) return;  // fields must not be listed twice
    using PS = ParticleSystem;
    // SimulationSpace declares Local and World without explicit values, so they are 0 and 1;
    // reordering that enum means changing these pairs too.
    r.enumType<PS::SimulationSpace>("SimulationSpace", {{"Local", 0}, {"World", 1}});
    r.enumType<ParticleShape::Type>("ShapeType", {{"Circle", 0}, {"Cone", 1}, {"Box", 2}});
    // The casts on the methods pick the overload without parameters, since play, stop and clear
    // each also have one taking a bool. The chosen versions pass true, so a call by name reaches
    // child systems as well.
    r.type<PS>("ParticleSystem")
        .field("duration", &PS::duration)
        .field("looping", &PS::looping)
        .field("playOnAwake", &PS::playOnAwake)
        .field("startLifetime", &PS::startLifetime)
        .field("startSpeed", &PS::startSpeed)
        .field("startSize", &PS::startSize)
        .field("startRotation", &PS::startRotation)
        .field("startColor", &PS::startColor)
        .field("gravityModifier", &PS::gravityModifier)
        .field("simulationSpace", &PS::simulationSpace)
        .field("maxParticles", &PS::maxParticles)
        .field("rateOverTime", &PS::rateOverTime)
        .field("bursts", &PS::bursts)
        .field("shape", &PS::shape)
        .field("sizeOverLifetime", &PS::sizeOverLifetime)
        .field("colorOverLifetime", &PS::colorOverLifetime)
        .field("rotationOverLifetime", &PS::rotationOverLifetime)
        .field("trigger", &PS::trigger)
        .field("sprite", &PS::sprite)
        .field("material", &PS::material)
        .field("sortingOrder", &PS::sortingOrder)
        .method("Play", static_cast<void (PS::*)()>(&PS::play))
        .method("Stop", static_cast<void (PS::*)()>(&PS::stop))
        .method("Clear", static_cast<void (PS::*)()>(&PS::clear));
    // The guard above looks only for ParticleSystem, so this block has to stay in the same
    // function to be covered by it.
    r.type<TrailRenderer>("TrailRenderer")
        .field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("sprite", &TrailRenderer::sprite)
        .field("material", &TrailRenderer::material)
        .field("sortingOrder", &TrailRenderer::sortingOrder)
        .method("Clear", &TrailRenderer::clear);
}

}  // namespace quorvel
