// The notice line: one line shown at the bottom of the screen for 75 frames after it is set.
#pragma once

#include <cstdint>

class MensajePantalla {
public:
    static constexpr int32_t kFramesVisible = 75;

    MensajePantalla() = default;
    ~MensajePantalla() { listo_ = false; }

    int Init();
    void SetTexto(const char* texto);
    void Update();
    // The text while it is shown, else null.
    const char* GetTexto() const { return framesRestantes_ > 0 ? texto_ : nullptr; }

private:
    bool listo_ = false;
    char texto_[256] = {};
    int32_t framesRestantes_ = 0;
};

extern MensajePantalla* g_MensajePantalla;

// Posts a formatted notice (file names opened, and the like) when the notice line exists.
void MuestraAviso(const char* formato, ...) __attribute__((format(printf, 1, 2)));

// The debug console and trace are empty in this program.
int AbreConsola();
void CierraConsola();
inline void TrazaVacia(const char*, ...) {}
