// Stand-in for a sector's character grid until the character grids are built: it keeps the
// bounds and cell size it was set up over.
#pragma once

class RejillaBichos {
public:
    // 0 on success.
    int Init(float minX, float minY, float maxX, float maxY, float tamCelda) {
        minX_ = minX, minY_ = minY, maxX_ = maxX, maxY_ = maxY, tamCelda_ = tamCelda;
        iniciada_ = true;
        return 0;
    }
    void Libera() { iniciada_ = false; }
    bool IsIniciada() const { return iniciada_; }

private:
    bool iniciada_ = false;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0, tamCelda_ = 0;
};
