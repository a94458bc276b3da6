// The occupant wall-segment builder: for every floor polygon a character or object with a
// collision volume stands on, the occupants in it, the free pieces of each edge and the occupant
// contours. Each pass rebuilds only the occupants that moved and those sharing polygons with them.
#pragma once

#include "Juego/Geometria/Ocupante.h"
#include "utils/StreamGrabacion.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class AristaPoligono;
class Bicho;
class NodoMsb;
struct OcupacionPoligono;
class PoligonoSuelo;
class Sector;
class TablaSectores;
class VolumenEspecial;

class CreadorTramosPared {
public:
    CreadorTramosPared();
    ~CreadorTramosPared();
    CreadorTramosPared(const CreadorTramosPared&) = delete;
    CreadorTramosPared& operator=(const CreadorTramosPared&) = delete;

    int Load(const NodoMsb*) { return 0; }
    int Init() { return 0; }
    // Drops the built data of every polygon and starts empty; 0, or 1 when memory runs out.
    int Reset();
    // The same release, then forgets every occupant (world clear).
    void Release();
    // Room in every floor polygon of the map for the occupants a polygon is likely to hold, so that
    // neither a polygon's first occupant nor a crowd allocates in play.
    static void ReservaOcupantes(const TablaSectores& tabla);
    // One pass over the world's characters and special volumes (in their list order); a volume is
    // built while its kEnEventos is set. Changed occupants are built in that order, so a polygon
    // lists its occupants as a full rebuild after a load does.
    void Update(const std::vector<Bicho*>& bichos, const std::vector<VolumenEspecial*>& objetos);

    // The world put a character into (took it out of) its lists; the same for objects.
    void AddBicho(Bicho* b);
    void QuitaBicho(Bicho* b);
    void AddObjeto(VolumenEspecial* o);
    void QuitaObjeto(VolumenEspecial* o);

    int32_t GetConstrucciones() const { return construcciones; }
    // Lists the caller fills with the characters and volumes for Update, kept so that a pass
    // allocates nothing.
    std::vector<Bicho*>& GetListaBichos() { return listaBichos; }
    std::vector<VolumenEspecial*>& GetListaObjetos() { return listaObjetos; }
    const std::vector<PoligonoSuelo*>& GetConstruidos() const { return construidos; }

    // Nothing is saved: the active byte, always clear; a set one fails the load.
    int SerializaEnMundo(int grabar, StreamGrabacion* s);

private:
    struct EstadoOcupante {
        float pos[3] = {};
        uint32_t angulo = 0;
        bool construido = false;
        bool fuera = false; // left the world's lists: rebuilt without it, then forgotten
        int32_t sello = 0;
        std::vector<PoligonoSuelo*> poligonos;
        int32_t selloOrden = 0; // the pass in which it was put in build order
    };
    // An edge's place in the pass's work, valid while sello is the pass's.
    struct EntradaIndice {
        const AristaPoligono* arista = nullptr;
        uint32_t indice = 0;
        int32_t sello = 0;
    };
    struct Trabajo; // an edge's cuts in this pass

    static const void* Clave(const Ocupante& o) {
        return o.bicho ? static_cast<const void*>(o.bicho) : static_cast<const void*>(o.objeto);
    }
    EstadoOcupante& Estado(const Ocupante& o) { return estados[Clave(o)]; }
    bool Recoge(const std::vector<Bicho*>& bichos, const std::vector<VolumenEspecial*>& objetos);
    void MarcaCambiado(const Ocupante& o);
    void RecogeDe(const Ocupante& o, bool fuera);
    void Prepara(PoligonoSuelo* p);
    void MarcaOcupado(PoligonoSuelo* p);
    void ConstruyeCilindro(const float c[3], float r, PoligonoSuelo* inicio);
    void ConstruyeVolumen(PoligonoSuelo* inicio);
    Trabajo& EntradaTrabajo(AristaPoligono* e);
    void AddCorte(AristaPoligono* e, float t, uint8_t sale, int32_t vertice = -1, const float arista[4] = nullptr);
    void Cubre(AristaPoligono* e);
    // Drops a polygon's built data; its record is kept for the next polygon built.
    void LiberaPoligono(PoligonoSuelo* p);
    void LiberaConstruidos();

    uint8_t activo = 0;
    int32_t pasada = 0;
    int32_t construcciones = 0;
    // The pass's edges: the first numTrabajo entries; the rest keep their buffers for later passes.
    std::unique_ptr<std::vector<Trabajo>> trabajo;
    size_t numTrabajo = 0;
    // Open addressing on the edge's address, lookup only; cleared by moving to a new stamp.
    std::vector<EntradaIndice> indiceTrabajo;
    int32_t selloIndice = 0;
    // Buffers kept between passes so that a steady pass allocates nothing.
    std::vector<Ocupante> cambiados;
    std::vector<PoligonoSuelo*> recogidos;
    std::vector<PoligonoSuelo*> quedan;
    std::vector<PoligonoSuelo*> colaCilindro;
    std::vector<const AristaPoligono*> hechas;
    std::vector<OcupacionPoligono*> ocupacionesLibres; // owned
    std::vector<std::vector<std::array<float, 4>>> paresLibres;
    std::vector<Bicho*> listaBichos;
    std::vector<VolumenEspecial*> listaObjetos;
    std::vector<PoligonoSuelo*> construidos;
    std::vector<PoligonoSuelo*> tocados;
    std::vector<Ocupante> movidos;
    std::vector<Bicho*> bichosPendientes;
    std::vector<VolumenEspecial*> objetosPendientes;
    bool recorriendoPendientes = false;
    Ocupante cursor;
    std::map<const void*, EstadoOcupante> estados; // lookup only
};
