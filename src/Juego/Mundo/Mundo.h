// Stand-in for the world of a mission until it is built: the lists its look-ups search and the
// managers the save references reach through it. The lists do not own what they hold.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class Cable;
class DescFachada;
class Ente;
class GestorNombres;
class GestorRuidos;
class GrafoManiobras;
class LuzDinamica;
class MapaInvasion;
class Mision;
class ObjetoMundo;
class TablaSectores;

class Mundo {
public:
    // The character with that token name (any case), null if none.
    Bicho* FindBicho(const char* nombreToken, int flag = 0) const;
    Ente* FindEnte(const char* nombre) const;
    // The dynamic light with that name (any case).
    LuzDinamica* FindLuz(const char* nombre) const;
    Cable* FindCable(const char* nombre) const;
    DescFachada* FindDescFachada(int32_t id) const;
    ObjetoMundo* FindObjetoClave(int32_t clave) const;
    // The owned object whose owner is that character.
    ObjetoMundo* FindPorDueno(const Bicho* dueno) const;
    // The element of a named list whose name is exactly that text.
    ObjetoMundo* FindElementoNombrado(const char* nombre) const;

    // The side lists and the list of drawn entities change through queued requests; the stand-in
    // applies them at once. Adding an entity already listed, or removing one that is not, does nothing.
    void AddAliado(Bicho* b) { Pon(aliados, b); }
    void QuitaAliado(Bicho* b) { Quita(aliados, b); }
    void AddAleman(Bicho* b) { Pon(alemanes, b); }
    void QuitaAleman(Bicho* b) { Quita(alemanes, b); }
    void QuitaBichoDibujado(Bicho* b) { Quita(dibujados, b); }

    TablaSectores* GetTablaSectores() const { return tablaSectores; }
    MapaInvasion* GetMapaInvasion() const { return mapaInvasion; }
    GrafoManiobras* GetGrafoManiobras() const { return grafoManiobras; }
    GestorRuidos* GetGestorRuidos() const { return gestorRuidos; }
    GestorNombres* GetGestorNombres() const { return gestorNombres; }

    std::vector<Bicho*> bichos;
    std::vector<Bicho*> aliados;
    std::vector<Bicho*> alemanes;
    std::vector<Bicho*> dibujados;
    std::vector<Ente*> entes;
    std::vector<LuzDinamica*> luces;
    std::vector<Cable*> cables;
    std::vector<DescFachada*> fachadas;
    std::vector<ObjetoMundo*> objetos;
    TablaSectores* tablaSectores = nullptr;
    GrafoManiobras* grafoManiobras = nullptr;
    GestorRuidos* gestorRuidos = nullptr;
    GestorNombres* gestorNombres = nullptr;
    Mision* mision = nullptr;
    MapaInvasion* mapaInvasion = nullptr;

private:
    static void Pon(std::vector<Bicho*>& lista, Bicho* b);
    static void Quita(std::vector<Bicho*>& lista, Bicho* b);
};

// The world of the running mission; null when none runs.
extern Mundo* g_Mundo;
