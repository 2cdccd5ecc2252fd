#pragma once
// Limits shared by the collider shapes.
namespace wisp::shapes {

// Smallest half extent or radius a shape is built with; zero sizes would break the solver.
constexpr float kMinExtent = 1e-4f;
// Bullet's collision margin for polyhedral shapes.
constexpr float kMargin = 0.04f;
// Margin of convex hulls: Bullet grows hulls by it, so it stays small.
constexpr float kHullMargin = 0.01f;

} // namespace wisp::shapes
