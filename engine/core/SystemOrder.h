#pragma once
// The fixed order of the engine's systems within every phase, lower ranks first, whatever order
// they were first used in. Only the physics world steps; input is sampled before the services
// poll, so what they deliver sees this frame's keys and pointer; platform services answer before
// the SDK stand-ins. Systems not named here run after these, in the order they were added.
namespace wisp {

class PhysicsWorld;
class InputSystem;
template <class T> class ServiceSlot;
class Application;
class Device;
class AdvertisingId;
class Http;
class Haptics;
class AdNetwork;
class AnalyticsSdk;
class AttributionSdk;
class SocialSdk;
class UISystem;
class TweenSystem;
class AudioSystem;
class DesktopRenderSystem;
class WebRenderSystem;

template <class System> inline constexpr int kSystemOrder = 1000;
template <> inline constexpr int kSystemOrder<PhysicsWorld> = 0;
template <> inline constexpr int kSystemOrder<InputSystem> = 10;
template <> inline constexpr int kSystemOrder<ServiceSlot<Application>> = 20;
template <> inline constexpr int kSystemOrder<ServiceSlot<Device>> = 21;
template <> inline constexpr int kSystemOrder<ServiceSlot<AdvertisingId>> = 22;
template <> inline constexpr int kSystemOrder<ServiceSlot<Http>> = 23;
template <> inline constexpr int kSystemOrder<ServiceSlot<Haptics>> = 24;
template <> inline constexpr int kSystemOrder<ServiceSlot<AdNetwork>> = 30;
template <> inline constexpr int kSystemOrder<ServiceSlot<AnalyticsSdk>> = 31;
template <> inline constexpr int kSystemOrder<ServiceSlot<AttributionSdk>> = 32;
template <> inline constexpr int kSystemOrder<ServiceSlot<SocialSdk>> = 33;
template <> inline constexpr int kSystemOrder<UISystem> = 40;
template <> inline constexpr int kSystemOrder<TweenSystem> = 50;
template <> inline constexpr int kSystemOrder<AudioSystem> = 60;
template <> inline constexpr int kSystemOrder<DesktopRenderSystem> = 70;
template <> inline constexpr int kSystemOrder<WebRenderSystem> = 70;

} // namespace wisp
