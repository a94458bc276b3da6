// Shared vision of crowd groups: what one member sees is pooled for its group, and a member that
// sees nothing itself takes one of the pooled targets it could fire at. Saved as the "VCHC" block.
#pragma once

#include "Juego/Bichos/Objetivo.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class StreamGrabacion;

// Kept by the member's behaviour, which fills the first four fields when it joins.
struct MiembroVistaCompartida {
    static constexpr uint32_t FL_VISTO = 0x1;
    static constexpr uint32_t FL_ADOPTADO = 0x2;

    int32_t clave = 0;
    // The entity type code of the member's weapon kind; 0 for none.
    int32_t tipoArma = 0;
    float alcance = 0;
    Bicho* bicho = nullptr;
    Objetivo objetivo;
    uint32_t flags = 0;
};

struct VistoCompartido {
    static constexpr uint32_t FL_INFORMADO = 0x1;

    Objetivo objetivo;
    ListaEnlazada<MiembroVistaCompartida*> videntes;
    ListaEnlazada<MiembroVistaCompartida*> adoptantes;
    uint32_t flags = 0;
};

struct GrupoVistaCompartida {
    int32_t clave = 0;
    ListaEnlazada<MiembroVistaCompartida*> miembros;
    ListaEnlazada<VistoCompartido*> vistos;
};

// What the pool asks of the senses and the sight lines.
class ServiciosVistaCompartida {
public:
    virtual ~ServiciosVistaCompartida() = default;
    // Whether the seer's vision holds the entity (first seen list) or the point (second list).
    virtual bool IsViendo(const Bicho* vidente, const Bicho* visto) = 0;
    virtual bool IsViendo2(const Bicho* vidente, const PuntoManejo* punto) = 0;
    // Whether the member has a clear line of sight to the target.
    virtual bool TestLineaVision(Bicho* miembro, const Objetivo& objetivo) = 0;
};

class VistaCompartida {
public:
    VistaCompartida() = default;
    ~VistaCompartida() { VaciaGrupos(); }
    VistaCompartida(const VistaCompartida&) = delete;
    VistaCompartida& operator=(const VistaCompartida&) = delete;

    int Init();
    void Release();
    bool IsActiva() const { return activa != 0; }
    // Early in the tick: forgets targets nobody reported and seers that lost sight.
    void Update();
    // After the characters' update: gives pooled targets to idle members.
    void UpdateVisibles();
    bool FindGrupo(int32_t clave) const;
    bool AddGrupo(int32_t clave);
    bool AddMiembro(int32_t clave, MiembroVistaCompartida* m);
    void RemoveMiembro(int32_t clave, MiembroVistaCompartida* m);
    // A member reports one thing it sees.
    bool Comparte(int32_t clave, const Objetivo& objetivo, MiembroVistaCompartida* m);
    // Whether the member could take the record's target, with the distance to it.
    bool TestVisto(VistoCompartido* v, MiembroVistaCompartida* m, float& distancia);
    // The "VCHC" block: 0, or 1 on a failed stream or counts beyond what it holds.
    int Serializa(int grabar, StreamGrabacion* s);

    GrupoVistaCompartida* GetGrupo(int32_t clave) const;
    int32_t GetNumGrupos() const { return grupos.GetNumElementos(); }
    // Null restores the services that read the seers' visions and test the sight lines.
    void SetServicios(ServiciosVistaCompartida* s);
    // The services in use: the visions' when none were set.
    ServiciosVistaCompartida& GetServicios() const;

private:
    void EvaluaMiembro(GrupoVistaCompartida* g, MiembroVistaCompartida* m);
    static VistoCompartido* FindVisto(GrupoVistaCompartida* g, const Objetivo& o);
    static void Suelta(GrupoVistaCompartida* g, MiembroVistaCompartida* m);
    static void DestruyeGrupo(GrupoVistaCompartida* g);
    void VaciaGrupos();
    static void DestruyeVisto(VistoCompartido* v);

    uint8_t activa = 0;
    ListaEnlazada<GrupoVistaCompartida*> grupos;
    ServiciosVistaCompartida* servicios = nullptr;
};

// The running mission's pool.
extern VistaCompartida g_VistaCompartida;
