// Looking through a passage (window, door, ladder, ladder access): the walk to it, the posture and
// facing, the look with its direct view or dramatic view event, and what the character does from
// the passage afterwards: slip through it, leave a window by one of its exits, climb from an access.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AUMirarPorTransfer : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        ANDANDO = 1,
        GIRANDO = 2,
        POSTURA = 3,
        MIRANDO = 4,
        SIN_PASO = 5,
        PARANDO = 6,
        COLANDOSE = 7,
        POR_PUERTA = 8,
        A_ESCALA = 9,
        MONTANDO = 10,
        ESCALADA_PAUSADA = 11,
        ESCALANDO = 12,
        SALIENDO_VENTANA = 13,
        BAJANDO_ESCALA = 14,
    };
    // The size of the plain part of the saved block.
    static constexpr int32_t kBytesPlanos = 45;

    ~AUMirarPorTransfer() override {
        if (cargada) Limpia();
    }
    // Also removes a dramatic view event the look left open.
    void Release() override;
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Reason 4 keeps the character at the passage with its view; the others leave the passage.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override;
    int32_t GetCodigo() override { return 28; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, 45 plain bytes (estado to dramaAbierto, the unused words and padding as they
    // lie) and the passage by name. A passage that names nothing or a state outside 0-14 fails the
    // load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    int32_t escenarioVisto = -1;
    uint8_t ventanaAbierta = 0;
    uint8_t posturaPedida = 0;
    int32_t eventoDrama = -1;
    // The window exits the character knows.
    uint8_t fachada = 0, canalon = 0, calle = 0, cable = 0, escala = 0, gancho = 0, impulso = 0;
    uint8_t dramaAbierto = 0;
    Bicho* transfer = nullptr;

private:
    void Limpia();
    void Empieza(const Orden& o);
    bool PasoUsable(const Bicho* p) const;
    void IniciaMirada();
    void MuestraOtroLado();
    void DejaAcceso(bool reenfoca);
    void QuitaDrama();
    void CuelaVentana();
    void CuelaPuerta();
    void BajaPorEscala();
    void SubePorAccesoEscala();
    void SalDeVentana(Bicho* v, int32_t tipo);
    bool OtroLadoInterior() const;
};
