// Stand-in for the graphic objects until the 2D and 3D scenery objects are built: it keeps what
// it was given (file, scenario, shadow, cylinder, place, sequence, frame, lights, scene list) and
// draws nothing: it has no frames, so its animation has always played to its end.
#pragma once

#include <cstdint>
#include <cstring>

class StreamGrabacion;

class ObjetoGrafico {
public:
    // Shadow modes.
    enum { SOMBRA_NORMAL = 0, SOMBRA_SEPARADA = 1, SIN_SOMBRA = 2 };

    // 1 when the file cannot be loaded: only a missing name, for now.
    int Crea(int32_t esc, const char* fichero, int32_t sombra) {
        Libera();
        if (!fichero || !fichero[0]) return 1;
        std::strncpy(nombre, fichero, sizeof nombre - 1);
        escenario = esc;
        modoSombra = sombra;
        creado = 1;
        return 0;
    }
    void Libera() { *this = ObjetoGrafico(); }
    void SetCilindro(int32_t r, int32_t h) {
        radio = r;
        altura = h;
    }
    void SetPosicion(const float p[3], uint32_t ang) {
        std::memcpy(pos, p, sizeof pos);
        angulo = ang;
    }
    void SetPosicionSombra(const float p[3]) { std::memcpy(posSombra, p, sizeof posSombra); }
    void SetSecuencia(const char* s) { std::strncpy(secuencia, s ? s : "", sizeof secuencia - 1); }
    void SetFrame(float f) { frame = f; }
    void Avanza() { avances++; }
    void Update() { Avanza(); }
    // Its eight per-light switches, all from one byte.
    void SetLuces(uint8_t l) { luces = l; }
    void SetTipoLista(int32_t t) { tipoLista = t; }
    // True when the animation has played to its end; always without frames.
    bool TestSubobjeto() const { return true; }
    // True when the scene object was drawn in the frame of that draw counter.
    bool IsDibujado(int32_t contador) const { return creado && selloDibujo == contador; }

    // The fields from the first on, field by field (188 bytes), then the own block: the polygon's
    // points (none) and the presence word of the flash effect (none). 0 on success.
    int SerializaCampos(int grabar, StreamGrabacion* s);
    int Serializa(int grabar, StreamGrabacion* s);
    static constexpr int32_t kTamanoCampos = 188;

    uint8_t creado = 0;
    char nombre[64] = {};
    char secuencia[64] = {};
    int32_t escenario = 0;
    int32_t modoSombra = 0;
    int32_t radio = 0, altura = 0;
    float pos[3] = {};
    float posSombra[3] = {};
    uint32_t angulo = 0;
    float frame = 0.0f;
    int32_t avances = 0;
    uint8_t luces = 0;
    int32_t tipoLista = 0;
    // The draw counter of the last frame that drew it; never drawn yet.
    int32_t selloDibujo = -1;
};
