// The 3D-model binder base: ties named nodes of a model to values game code sets, through a joint
// controller of the engine.
#pragma once

#include <cstdint>

class GEControlJuntas;
class Representacion;
class StreamGrabacion;
struct ReferenciaSoldado;

// The joint setters of the binder and of the entity that forwards to it, X(N, number of values),
// in the order of the binder's interface. The number is part of the name: SetArticulacionN.
// clang-format off
#define KSTV_ARTICULACIONES(X) \
    X(4, 2) X(5, 1) X(6, 1) X(7, 2) X(8, 2) X(9, 1) X(10, 2) X(11, 1) X(12, 1) X(13, 4) X(14, 6) X(15, 6) \
    X(16, 4) X(17, 6) X(18, 6) X(19, 2) X(20, 2) X(24, 1) X(25, 0) X(29, 1) X(30, 1) X(31, 4) X(32, 1) \
    X(33, 8) X(34, 1) X(35, 1) X(36, 1) X(37, 1) X(38, 1) X(39, 1) X(40, 1) X(41, 1) X(42, 2) X(43, 2) \
    X(44, 2) X(45, 3) X(48, 1)
// clang-format on

// Every joint operation of the binder, X(N, number of values, result): V none, I a 32-bit value,
// P a pointer. The animator forwards each of them.
// clang-format off
#define KSTV_ARTICULACIONES_FILTRO(X) \
    X(4, 2, V) X(5, 1, V) X(6, 1, V) X(7, 2, V) X(8, 2, V) X(9, 1, V) X(10, 2, V) X(11, 1, V) X(12, 1, V) \
    X(13, 4, V) X(14, 6, I) X(15, 6, I) X(16, 4, V) X(17, 6, V) X(18, 6, V) X(19, 2, V) X(20, 2, V) \
    X(21, 1, V) X(22, 1, V) X(23, 0, V) X(24, 1, V) X(25, 0, V) X(26, 1, V) X(27, 1, V) X(28, 0, P) \
    X(29, 1, V) X(30, 1, V) X(31, 4, V) X(32, 1, I) X(33, 8, V) X(34, 1, V) X(35, 1, V) X(36, 1, V) \
    X(37, 1, V) X(38, 1, V) X(39, 1, V) X(40, 1, V) X(41, 1, V) X(42, 2, I) X(43, 2, I) X(44, 2, I) \
    X(45, 3, V) X(48, 1, V)
// clang-format on
#define KSTV_RESULTADO_V void
#define KSTV_RESULTADO_I int32_t
#define KSTV_RESULTADO_P void*
#define KSTV_CERO_V
#define KSTV_CERO_I 0
#define KSTV_CERO_P nullptr

// Parameter lists and argument lists of n joint values.
#define KSTV_PARAMS_0()
#define KSTV_PARAMS_1() [[maybe_unused]] float v0
#define KSTV_PARAMS_2() KSTV_PARAMS_1(), [[maybe_unused]] float v1
#define KSTV_PARAMS_3() KSTV_PARAMS_2(), [[maybe_unused]] float v2
#define KSTV_PARAMS_4() KSTV_PARAMS_3(), [[maybe_unused]] float v3
#define KSTV_PARAMS_5() KSTV_PARAMS_4(), [[maybe_unused]] float v4
#define KSTV_PARAMS_6() KSTV_PARAMS_5(), [[maybe_unused]] float v5
#define KSTV_PARAMS_7() KSTV_PARAMS_6(), [[maybe_unused]] float v6
#define KSTV_PARAMS_8() KSTV_PARAMS_7(), [[maybe_unused]] float v7
#define KSTV_ARGS_0()
#define KSTV_ARGS_1() v0
#define KSTV_ARGS_2() KSTV_ARGS_1(), v1
#define KSTV_ARGS_3() KSTV_ARGS_2(), v2
#define KSTV_ARGS_4() KSTV_ARGS_3(), v3
#define KSTV_ARGS_5() KSTV_ARGS_4(), v4
#define KSTV_ARGS_6() KSTV_ARGS_5(), v5
#define KSTV_ARGS_7() KSTV_ARGS_6(), v6
#define KSTV_ARGS_8() KSTV_ARGS_7(), v7

class FiltroModelo3d {
public:
    // A binary angle (2^32 a turn) in radians.
    static constexpr float kBinarioARadianes = 1.4629181e-9f;

    virtual ~FiltroModelo3d() = default;

    // Binds the binder to a representation's model; 0 on success.
    virtual int Init(Representacion* rep);
    // The previous loaded flag, cleared; derived binders free their controller first.
    virtual uint8_t Libera();
    // The joint controller the model drawable draws with; none in the base.
    virtual GEControlJuntas* GetControlJuntas() { return nullptr; }

#define KSTV_X(N, V, R)                                                                                                \
    virtual KSTV_RESULTADO_##R SetArticulacion##N(KSTV_PARAMS_##V()) { return KSTV_CERO_##R; }
    KSTV_ARTICULACIONES_FILTRO(KSTV_X)
#undef KSTV_X
    // The forms that take a point (null: none): the look-at point, the human pivot, the vehicle pivot.
    virtual void SetArticulacion7(float, const float*) {}
    virtual void SetArticulacion21(const float*) {}
    virtual void SetArticulacion26(const float*) {}
    // The left and right track materials of tracked models.
    virtual void SetArticulacion46(float) {}
    virtual void SetArticulacion47(float) {}

    // Binds the joints to a carrier's reference (null unbinds); whether bound.
    virtual void SetMarca(const ReferenciaSoldado*) {}
    virtual void ClearMarca() {}
    virtual bool GetMarca() const { return false; }
    // The body's raise the last SetArticulacion5 gave a vehicle binder; 0 in the others.
    virtual float GetAlturaCuerpo() const { return 0.0f; }
    // The body's pitch the last SetArticulacion9 gave a human figure's binder; 0 in the others.
    virtual float GetTorsion() const { return 0.0f; }

    // The loaded byte and, in derived binders, their block; a load rebuilds the controller. 0 on
    // success; a block that ends early fails.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // Node indices a load reads at or past n count as missing; below 0, only negatives do.
    void SetLimiteNodos(int32_t n) { limiteNodos = n; }

    uint8_t cargado = 0;

protected:
    // A saved node index: -1 when it lies outside the model's skeleton.
    void SerializaNodo(int grabar, int32_t& nodo, StreamGrabacion* s) const;

    int32_t limiteNodos = -1;
};
