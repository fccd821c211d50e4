#pragma once

#include "plot/DrawingSurface.h"

#include <vector>

// A surface that remembers every call, for checking what the plotter issues.
class RecordingSurface : public DrawingSurface {
public:
    enum class Op { Scale, Line, PenLine, PSet, Cls };
    struct Call {
        Op op;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // unused trailing ones stay 0
    };

    void Scale(double x1, double y1, double x2, double y2) override
    {
        calls.push_back({Op::Scale, x1, y1, x2, y2});
    }
    void Line(float x1, float y1, float x2, float y2) override
    {
        calls.push_back({Op::Line, x1, y1, x2, y2});
    }
    void Line(float x2, float y2) override { calls.push_back({Op::PenLine, x2, y2}); }
    void PSet(float x, float y) override { calls.push_back({Op::PSet, x, y}); }
    void Cls() override { calls.push_back({Op::Cls}); }

    std::vector<Call> calls;
};
