// The notice line: one line shown at the bottom of the screen for 75 frames after it is set (while
// the option MENSAJE_MOMENTANEO is on), or for 250 frames whatever the option says when the player
// must read it.
#pragma once

#include <cstdint>

class MensajePantalla {
public:
    static constexpr int32_t kFramesVisible = 75;
    static constexpr int32_t kFramesJugador = 250;

    MensajePantalla() = default;
    ~MensajePantalla() { listo_ = false; }

    int Init();
    void SetTexto(const char* texto);
    // A notice for the player: longer, shown even with the notice option off, and not replaced by
    // ordinary notices while it shows.
    void SetTextoJugador(const char* texto);
    bool IsParaJugador() const { return paraJugador_ && framesRestantes_ > 0; }
    // How many notices for the player have been set: a step that posted one has something to say.
    uint32_t GetNumAvisosJugador() const { return avisosJugador_; }
    void Update();
    // The text while it is shown, else null.
    const char* GetTexto() const { return framesRestantes_ > 0 ? texto_ : nullptr; }

private:
    bool listo_ = false;
    char texto_[256] = {};
    int32_t framesRestantes_ = 0;
    bool paraJugador_ = false;
    uint32_t avisosJugador_ = 0;
};

extern MensajePantalla* g_MensajePantalla;

// Posts a formatted notice (file names opened, and the like) when the notice line exists.
void MuestraAviso(const char* formato, ...) __attribute__((format(printf, 1, 2)));
// Posts a notice the player must read (SetTextoJugador).
void AvisaJugador(const char* formato, ...) __attribute__((format(printf, 1, 2)));

// The debug trace is empty in this program.
inline void TrazaVacia(const char*, ...) {}
