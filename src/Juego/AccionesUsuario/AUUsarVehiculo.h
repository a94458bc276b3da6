// Takes a player character into a vehicle or mount (order 27), relays its driving and gunnery
// orders to the vehicle while it is aboard, and takes it out again (order 30).
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class AUUsarVehiculo : public AccionUsuario {
public:
    // estado: idle, walking to the vehicle, aboard, standing up before getting in, getting out,
    // halted on the way.
    enum : int32_t { REPOSO = 0, ANDANDO = 1, DENTRO = 2, LEVANTANDO = 4, SALIENDO = 5, PARADO = 6 };
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_MONTA_VEHICULO = 27,
        V_CONDUCE_A_PUNTO = 28,
        V_DEJA_DE_CONDUCIR = 29,
        V_SAL_DE_VEHICULO = 30,
        V_EMPIEZA_CONTROL_POR_TECLADO = 31,
        V_TERMINA_CONTROL_POR_TECLADO = 32,
        V_VEHICULO_DISPARA_BICHO = 33,
        V_VEHICULO_DISPARA_POSICION = 34,
        V_CONDUCE_SEGUN_TECLADO = 35,
        V_SALTA_ZODIAK = 36,
        V_QUITAR_TRAJE = 262,
        V_DESPEGA = 338,
        V_ATERRIZA = 339,
    };
    // Events to the vehicle and to a ridden entity.
    enum : int32_t {
        EV_IR_A = 7,
        EV_PARA = 9,
        EV_DISPARA_BICHO = 10,
        EV_DISPARA_POSICION = 11,
        EV_CENTRA_TORRETA = 15,
        EV_EMPIEZA_TECLADO = 16,
        EV_TECLAS = 17,
        EV_TERMINA_TECLADO = 18,
        EV_ATERRIZA = 260,
        EV_DESPEGA = 261,
        EV_GLOBO_PARA = 262,
        EV_GLOBO_VUELA_A = 263,
    };
    // Messages: contact with an entity, and the character placed in a vehicle.
    enum : int32_t { M_CONTACTO = 38, M_COLOCADO_DENTRO = 243 };

    ~AUUsarVehiculo() override;
    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void IniciaPorMensaje(int32_t codigo, intptr_t parametro) override { OnMensaje(codigo, parametro); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != SALIENDO; }
    bool SigueTrasTeleporte() override { return estado != ANDANDO; }
    int32_t GetCodigo() override { return 4; }
    // The driving permissions, and whether the character is aboard, keyboard-driving or getting out.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado and the three flags, the vehicle and the costume by name, the firing
    // option. A name that names nothing or a state out of range fails the load (1) and releases
    // the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The first costume carried whose kind data begins with the pair; null for none.
    Bicho* BuscaTraje(int32_t clave1, int32_t clave2) const;
    Bicho* GetTrajeNuevo() const { return static_cast<Bicho*>(trajeNuevo.objetivo); }

    int32_t estado = REPOSO;
    uint8_t controlTeclado = 0;
    uint8_t tocado = 0;
    uint8_t salidaAlAgua = 0;
    Bicho* vehiculo = nullptr;
    RefSegura trajeNuevo;
    uint8_t puedeDisparar = 0;

private:
    void Limpia();
    void SetTrajeNuevo(Bicho* b);
    void Monta(const Orden& o);
    void Entra(Bicho* v);
    void Sal();
    // Keyboard driving on (event 16) or off (event 18), with the interface told.
    void EmpiezaTeclado(bool avisaVehiculo);
    void TerminaTeclado();
    bool Conductor() const;
    // The entity the character rides in, and it when it is a hot-air balloon with kind data.
    Bicho* Montura() const;
    Bicho* Globo() const;
    void Notifica(Bicho* destino, int32_t evento, intptr_t parametro = 0);
    void CambiaTraje(int32_t clave1, int32_t clave2);
    bool OrdenTraje(int32_t tipo);
};
