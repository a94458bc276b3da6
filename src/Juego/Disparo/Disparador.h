// The shooting component of an armed computer-controlled character: chooses the weapon from what
// the owner carries, plays the aiming postures, waits the weapon's aiming and reload times, keeps
// the aim on the target while it stays valid and hands the shot to the weapon's firing object.
#pragma once

#include "Juego/Disparo/ListaArmas.h"
#include "Juego/Disparo/PosturaDisparo.h"
#include "Juego/Disparo/TemporizadorDisparo.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstddef>
#include <cstdint>

class Bicho;
class Disparo;
class NodoMsb;
class Objetivo;
class StreamGrabacion;
struct PuntoManejo;

class Disparador {
public:
    enum Estado : int32_t {
        DISP_NINGUNO = 0,
        DISP_DISPARANDO = 1,
        DISP_TERMINADO = 2,
        DISP_BAJANDO = 3,
        DISP_BAJADO = 4,
        DISP_LEVANTANDO = 5,
        DISP_LEVANTADO = 6,
        DISP_PERDIDO = 7,
    };
    enum : int32_t {
        OBJ_NINGUNO = 0,
        OBJ_FRENTE = 1,
        OBJ_POS = 2, // noise only
        OBJ_BICHO = 3,
        OBJ_PUNTO = 4,
        OBJ_IMPACTO = 6, // a position, with impact
    };

    Disparador() { Clear(); }

    // Active exactly when the node is present: 0, or 1 without it. Reads nothing from the node.
    int Init(const NodoMsb* nodo);
    // The owner, its weapons (and its own weapon when the type code is non-zero), the best weapon.
    int SetBicho(Bicho* b, const char* nombreArma, int32_t tipoArmaPropia);
    void Release();
    void Reset();
    void Clear();

    void Update();
    // 150 an item left the owner, 151 one entered, 152 as 150; only for weapon items.
    void HandleMensaje(int32_t codigo, Bicho* item);

    bool SelectArma(int32_t tipo);
    bool SelectMejorArma();
    // Whether a usable weapon is left; the selection stays as it is.
    bool GetMejorArma();
    bool AseguraArma();
    bool TieneArma(int32_t tipo);
    bool TieneMunicion() const;
    const char* GetNombreArma() const;
    // "subfusil", "pistola", "fusil", "bazooka", "arpon" or "" by the current kind.
    void GetFamiliaArma(char* buffer, size_t tamano) const;
    int32_t GetTipoArma() const { return seleccionada ? tipoActual : 0; }

    bool Apuntar();
    bool ApuntarSiNo();
    void Bajar();
    bool BajarSiApuntando();
    void CancelaPostura();
    void Cancelar();
    void SetEstadoEspera() { estado = DISP_TERMINADO; }
    void SetEstado6() { estado = DISP_LEVANTADO; }

    // Each fails (false, nothing changed) without a selected weapon, without a firing object, or
    // when the weapon needs ammunition and its item has no loaded round (one is taken on success).
    bool DispararAlFrente();
    bool DispararABicho(Bicho* b);
    // Hears each firing at a creature that started (the owner and the target): the mission trace.
    static inline void (*s_DisparoABicho)(const Bicho* dueno, const Bicho* objetivo) = nullptr;
    bool DispararAObjetivo(const Objetivo& o);
    bool DispararAPosMundo(const PosMundo& p);
    bool DispararAPos(const PosMundo& p);
    void SetTiempoApuntar(int32_t clase) { temporizador.claseApuntar = clase; }
    void SetTiempoApuntarLargo() { temporizador.claseApuntar = 3; }
    // The firing order's burst mode: the aiming-time class its next shots take (1 short bursts from
    // a script, 3 the long aim of a soldier's own fight).
    void SetModoRafaga(int32_t modo) { temporizador.claseApuntar = modo; }
    void AcortaTiempoApuntar();

    void SetCiego(bool c) { ciego = c ? 1 : 0; }
    void SetObjetivoForzado(const Objetivo* o) {
        objetivoForzado = o;
        forzadoActivo = o != nullptr;
    }

    bool IsActivo() const { return activo != 0; }
    int32_t GetEstado() const { return estado; }
    bool EsObjetivoValido() const;
    // The current weapon's firing object; null without one.
    Disparo* GetDisparoActual() const { return GetDisparo(); }
    bool SeMueveRadial() const;

    // See the saved-game notes; 0, or 1 with the posture reset and the component inactive.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t activo = 0;
    Bicho* dueno = nullptr;
    int32_t estado = DISP_NINGUNO;
    PosturaDisparo postura;
    ListaArmas lista;
    TemporizadorDisparo temporizador;
    uint8_t seleccionada = 0;
    ParArma par;
    // Fire-blind: every shot goes straight ahead (the soldier's aim lock, his messages 153-155).
    uint8_t ciego = 0;
    uint8_t levantada = 0;
    uint8_t armasCambiadas = 0;
    int32_t tipoObjetivo = OBJ_NINGUNO;
    Bicho* bichoObjetivo = nullptr;
    PuntoManejo* puntoObjetivo = nullptr;
    PosMundo posObjetivo;
    float apuntar[3] = {};
    uint8_t forzadoActivo = 0;
    const Objetivo* objetivoForzado = nullptr;
    int32_t tipoActual = 0;

private:
    // The current weapon's entry while the table still holds it.
    EntradaArma* GetArma() const;
    Disparo* GetDisparo() const;
    void Revalida();
    void Selecciona(const ParArma& p);
    void EscribeTipoEstado();
    void SalVentana();
    // The checks every fire call makes; takes one round of a weapon that needs them.
    bool PuedeDisparar(bool revalidar);
    void Empieza();
    void AvanzaDisparo();
    bool Dispara();
    void ApuntaA(Bicho* b);
    void RefrescaObjetivo();
    void TrasDisparo();
    int SerializaArmas(int grabar, StreamGrabacion* s);
};
