// The squad's dog when it runs on its own: keeps near its master, follows when the master walks
// away and runs when the master is far, roams, sits down, barks now and then, sits on command and
// goes where it is sent. It drives itself through its own path tool.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "utils/Aleatorio.h"

#include <cstdint>

class PathTool;
class PoligonoSuelo;

class ComporTarvok : public Compor {
public:
    enum : int32_t {
        ETV_SIGUE = 0,
        ETV_ESPERA = 1,
        ETV_SENTANDOSE = 2,
        ETV_SENTADO = 3,
        ETV_LEVANTANDOSE = 4,
        ETV_VAGA = 5,
        ETV_ACERCA = 6,
        ETV_JUEGA = 7,
        ETV_SIN_USO = 8,
        ETV_SENTANDOSE_ORDEN = 9,
        ETV_SENTADO_ORDEN = 10,
        ETV_VA_A = 11,
        ETV_QUEDA = 12,
        ETV_LEVANTA_PARA_IR = 13,
        NUM_ESTADOS_TARVOK = 14,
    };
    // Orders: go to an entity (the parameter), sit.
    static constexpr int32_t kMensajeIrA = 130;
    static constexpr int32_t kMensajeSentarse = 135;
    // Squared path lengths: beyond the first the master is far, beyond the second the dog runs.
    static constexpr float kLejos2 = 10000.0f;
    static constexpr float kCorre2 = 20000.0f;
    // Squared distance the master must move from where the dog last saw it.
    static constexpr float kMovido2 = 25.0f;

    ComporTarvok() = default;
    ~ComporTarvok() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    void EntraEstado(int32_t n);
    // The reach test toward the master: sets the run byte beyond about 141 units of path.
    void Alcance(bool& inalcanzable, bool& lejos);

    int32_t GetEstado() const { return estado; }
    Bicho* GetAmo() const;
    Bicho* GetEnviado() const;
    PathTool* GetPathTool() const { return pathTool; }

    int32_t estado = ETV_ESPERA;
    char tokenAmo[32] = {};
    RefSegura amo;
    RefSegura enviado;
    uint8_t corre = 0;
    PathTool* pathTool = nullptr;
    PoligonoSuelo* ultimoPoligono = nullptr;
    float posAmo[3] = {};
    float velAndar = 2.0f;
    float velCorrer = 5.5f;
    int32_t cuentaEspera = 0;
    int32_t cuentaQuieto = 0;
    int32_t cuentaSentado = 0;
    int32_t cuentaAnim = 0;
    int32_t cuentaLadrido = 0;
    uint8_t ladrado = 0;
    Aleatorio aleatorio;
    uint32_t anguloOffset = 0;
    float radioOffset = 0;
    float alturaOffset = 0;
    // Not saved: the missing master is told once per behaviour.
    uint8_t avisadoSinAmo = 0;

private:
    void Limpia();
    void LiberaPartes();
    void PonEstado(int32_t e);
    float Velocidad() const { return corre ? velCorrer : velAndar; }
    float Fraccion();
    void OffsetAleatorio(float radioBase, float radioExtra);
    bool Movido() const;
    void RecuerdaAmo();
    // A point around the entity at the current offsets, cut short where a straight move from the
    // entity's place stops.
    bool PuntoAlrededor(const Bicho* e, float punto[3], PoligonoSuelo*& poligono);
    void EligeCorrer(PoligonoSuelo* poligono, const float punto[3]);
    bool PideCamino(PoligonoSuelo* poligono, const float punto[3]);
    // Around the entity: offsets, point, run choice and path; false when the path was refused.
    bool VeAlrededor(const Bicho* e, float radioBase, float radioExtra);
    void Vaga();
    void Ladra();
    void ActualizaCamino();
    void LlegadaJunto();
    void Levanta();
    void PasoEstado(int32_t camino);
    // A path its tool gave up to plan again: asked again toward the state's target; the path
    // tool's word after it.
    int32_t Replanifica();
};
