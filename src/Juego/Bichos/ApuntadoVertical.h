// Vertical aim: blends a character's aiming animation with its up or down side animation by the
// elevation of the target, frame by frame, while it drives the character's 3D animator.
#pragma once

#include <cstdint>

class Bicho;
class StreamGrabacion;

class ApuntadoVertical {
public:
    virtual ~ApuntadoVertical() = default;

    void Init() { *this = ApuntadoVertical(); }
    void Clear() { valido = 0; }
    // 0 when started; 1 when the owner lacks the requested kind or a side animation, or the kind
    // is not an aiming kind.
    int Start(Bicho* dueno, const float punto[3], int32_t tipo, bool directo);
    // One frame on the owner's animator: the side animation mixed over the aim by the elevation,
    // at the counter's frame (held at the last one when direct); false when a played-through aim
    // has ended.
    bool Update();
    // The target's elevation seen from the owner's aiming height, 0 to 1 for the aiming kinds.
    float GetFraccionElevacion() const;
    void SetObjetivo(const float punto[3]);
    // The saved block: 0, or 1 when the stream failed or the owner is not found.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // The main animation and its up and down sides of a requested kind; false for other kinds.
    static bool GetAnimaciones(int32_t tipo, int32_t& apuntar, int32_t& arriba, int32_t& abajo);

    Bicho* dueno = nullptr;
    uint8_t valido = 0;
    float objetivo[3] = {};
    uint8_t directo = 0;
    int32_t animApuntar = 0;
    int32_t animArriba = 0;
    int32_t animAbajo = 0;
    float ultimaFraccion = 0;
    int32_t contador = 0;
};
