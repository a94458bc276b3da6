// Stand-in for the graphic objects until the 2D and 3D scenery objects are built: it keeps what
// it was given (file, scenario, shadow, volume, place, sequence, frame, lights, scene list) and
// draws nothing: it has no frames, so its animation has always played to its end.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

class StreamGrabacion;

class ObjetoGrafico {
public:
    // Shadow modes.
    enum { SOMBRA_NORMAL = 0, SOMBRA_SEPARADA = 1, SIN_SOMBRA = 2 };

    // 1 when the file cannot be loaded: only a missing name or one too long for the saved field,
    // for now.
    int Crea(int32_t esc, const char* fichero, int32_t sombra) {
        Libera();
        if (!fichero || !fichero[0] || std::strlen(fichero) >= kLargoNombre) return 1;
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
        esCilindro = 1;
        esPoligono = 0;
        puntos.clear();
        numPuntos = 0;
    }
    // A prism of height h over n points (x, y pairs); 1 and nothing changed when n is outside
    // 1..kMaxPuntos or the points are missing.
    int SetPoligono(int32_t n, const float* xy, int32_t h) {
        if (!xy || n <= 0 || n > kMaxPuntos) return 1;
        puntos.assign(xy, xy + 2 * n);
        numPuntos = n;
        altura = h;
        esPoligono = 1;
        esCilindro = 0;
        return 0;
    }
    void SetPosicion(const float p[3], uint32_t ang) {
        std::memcpy(pos, p, sizeof pos);
        angulo = ang;
    }
    void SetPosicionSombra(const float p[3]) { std::memcpy(posSombra, p, sizeof posSombra); }
    // Cut to what the saved field holds.
    void SetSecuencia(const char* s) {
        std::memset(secuencia, 0, sizeof secuencia);
        std::strncpy(secuencia, s ? s : "", kLargoSecuencia - 1);
    }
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

    // The 188-byte block as it lies: the built byte, three zero bytes, the scene list, the mode,
    // the lights byte, the model name (63 bytes), position, shadow position, heading, the
    // animation name (60 bytes), scenario, the cylinder and polygon bytes, two zero bytes, height,
    // radius, frame and point count. A load checks the list (0..4), the mode, the names, the
    // scenario against the world and the point count. 0 on success.
    int SerializaCampos(int grabar, StreamGrabacion* s);
    // After the block: the polygon's points (8 bytes each) and the presence word of the light
    // effect (none). A load restores the polygon, or a cylinder when there are no points.
    int Serializa(int grabar, StreamGrabacion* s);
    static constexpr int32_t kTamanoCampos = 188;
    static constexpr int32_t kLargoNombre = 63;
    static constexpr int32_t kLargoSecuencia = 60;
    static constexpr int32_t kMaxPuntos = 64;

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
    // Which volume is set, and a polygon's points (x, y pairs).
    uint8_t esCilindro = 0, esPoligono = 0;
    int32_t numPuntos = 0;
    std::vector<float> puntos;
    // The draw counter of the last frame that drew it; never drawn yet.
    int32_t selloDibujo = -1;
};
