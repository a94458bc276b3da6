// The world's own block of a saved game ("MISA"): its managers, the sector files by name, ropes,
// lights, cables, the mission, the manoeuvre graph's disabled edges, the warning areas and the
// per-scenario tables; then the projectiles, the per-scenario character lists and the state block
// that closes the world's part.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Criaturas/ListaCarceles.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/MundoGrabacionComun.h"
#include "Juego/Sonidos/AmbientesEscenarios.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/NodoMsb.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/ObjetosMundo/Farola.h"
#include "Juego/ObjetosMundo/GestorDetectoresExplosion.h"
#include "Juego/ObjetosMundo/ZonaPuerta.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "utils/TextoSinCaso.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

using namespace grabacion_mundo;

namespace {

constexpr int32_t kMaxEscenarios = 4096;
constexpr int32_t kLargoFicheroSector = 260;

// An optional manager of the map: its presence word, then its block; a load makes it when the word
// is set and drops it when clear. A failed block drops the loaded manager.
template <class T> int Gestor(int grabar, std::unique_ptr<T>& gestor, StreamGrabacion* s) {
    if (!Presencia(grabar, gestor != nullptr, s)) {
        if (!grabar && !s->HayError()) gestor.reset();
        return s->HayError() ? 1 : 0;
    }
    if (!grabar && !gestor) gestor.reset(new (std::nothrow) T);
    if (!gestor) return Falla(s, "no memory for a saved manager");
    if (gestor->SerializaEnMundo(grabar, s)) {
        if (!grabar) gestor.reset();
        return 1;
    }
    return 0;
}

// A per-scenario table: its presence word, then its block; a load makes it of its kind when the word
// is set and drops it when clear.
int Tabla(int grabar, std::unique_ptr<TablaEscenarios>& t, TablaEscenarios::Tipo tipo, StreamGrabacion* s) {
    if (!Presencia(grabar, t != nullptr, s)) {
        if (!grabar && !s->HayError()) t.reset();
        return s->HayError() ? 1 : 0;
    }
    if (!grabar) t.reset(new (std::nothrow) TablaEscenarios(tipo));
    if (!t) return Falla(s, "no memory for a scenario table");
    return t->Serializa(grabar, s);
}

// A world position kept as three floats and a polygon.
int Posicion(int grabar, float (&p)[3], PoligonoSuelo*& poligono, StreamGrabacion* s) {
    PosMundo m;
    m.x = p[0], m.y = p[1], m.z = p[2], m.poligono = poligono;
    if (SerializaPosMundo(grabar, m, s)) return 1;
    p[0] = m.x, p[1] = m.y, p[2] = m.z, poligono = m.poligono;
    return 0;
}

// A saved sector file must name a file below the mission's folder.
bool IsFicheroSectorValido(const char* fichero, const char* carpeta) {
    const size_t n = std::strlen(carpeta);
    if (!n || !EmpiezaTextoSinCaso(fichero, carpeta)) return false;
    const char* resto = fichero + n;
    return resto[0] && resto[0] != '\\' && resto[0] != '/' && !std::strstr(resto, "..") && !std::strchr(resto, ':');
}

// Objects of a world list that only exist as a count here: any saved count above 0 fails the load.
int NingunoGuardado(int grabar, StreamGrabacion* s) {
    int32_t n = 0;
    return Cuenta(grabar, s, n, 4, 0) ? 0 : 1;
}

// A world-owned list: the count, then each element's block; a load frees what the list held and
// makes each element empty before it reads its block.
template <class T> int SerializaLista(int grabar, ListaEnlazada<T*>& lista, StreamGrabacion* s) {
    int32_t n = lista.GetNumElementos();
    if (!Cuenta(grabar, s, n, 24)) return 1;
    if (grabar) {
        for (IteradorLista<T*> it(lista); !it.IsFin(); it.Next())
            if (it.Get()->Serializa(1, s)) return 1;
        return s->HayError() ? 1 : 0;
    }
    while (T* e = lista.GetPrimero()) {
        lista.PopPrimero();
        delete e;
    }
    for (int32_t i = 0; i < n; i++) {
        T* e = new (std::nothrow) T;
        if (!e) return Falla(s, "no memory for a world element");
        if (e->Serializa(0, s) || !lista.Add(e)) {
            delete e;
            return s->HayError() ? 1 : Falla(s, "a world element failed to load");
        }
    }
    return 0;
}

} // namespace

int Mundo::SerializaSectores(int grabar, StreamGrabacion* s) {
    int32_t n = tablaSectores ? tablaSectores->GetNumSectores() : 0;
    if (!Cuenta(grabar, s, n, 4, kMaxEscenarios)) return 1;
    std::vector<std::string> ficheros(size_t(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; i++) {
        char fichero[kLargoFicheroSector] = {};
        if (grabar) {
            const char* f = tablaSectores->GetSector(i)->fichero;
            std::memcpy(fichero, f, strnlen(f, kLargoFicheroSector - 1));
        }
        if (SerializaCadena(grabar, fichero, kLargoFicheroSector, s)) return 1;
        if (!grabar && !IsFicheroSectorValido(fichero, rutaMision))
            return Falla(s, "saved sector file outside the mission folder");
        ficheros[size_t(i)] = fichero;
    }
    if (grabar) return s->HayError() ? 1 : 0;
    if (tablaSectores) {
        // The mission's read has the map: the save must name the same files.
        if (tablaSectores->GetNumSectores() != n) return Falla(s, "saved map differs from the mission's");
        for (int32_t i = 0; i < n; i++)
            if (!IgualTextoSinCaso(tablaSectores->GetSector(i)->fichero, ficheros[size_t(i)].c_str()))
                return Falla(s, "saved map differs from the mission's");
    } else {
        if (n <= 0) return Falla(s, "saved world without sectors");
        CargadorSectores cargador;
        if (cargador.Init(n)) {
            cargador.Libera();
            return Falla(s, "no memory for the sectors");
        }
        for (int32_t i = 0; i < n; i++) {
            cargador.LoadSEC(ficheros[size_t(i)].c_str(), i);
            Progreso(1, 2, int32_t(int64_t(i) * 100 / n));
        }
        if (!cargador.GetTabla()) {
            cargador.Libera();
            return Falla(s, "saved sector files cannot be read");
        }
        cargador.Finaliza(cargador.GetTabla());
        tablaSectores = cargador.SacaTabla().release();
        cargador.Libera();
    }
    escenariosMostrados.assign(size_t(n), 0);
    return 0;
}

int Mundo::SerializaMision(int grabar, StreamGrabacion* s) { return mision->SerializaPartida(grabar, s); }

int Mundo::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar && !gestoresMapa && !(gestoresMapa = new (std::nothrow) GestoresMapa))
        return Falla(s, "no memory for the map's managers");
    GestoresMapa ninguno;
    GestoresMapa& g = gestoresMapa ? *gestoresMapa : ninguno;
    if (SerializaEtiqueta(grabar, "MISA", s)) return 1;
    if (!grabar) {
        // A restored world has no pending door changes; the builders start anew.
        g.puertas.reset();
        g.tramosPared = std::make_unique<CreadorTramosPared>();
        if (g.tramosPared->Reset() != 0) return Falla(s, "no memory for the wall-segment builder");
    }
    auto campos = [&]() -> int {
        if (Gestor(grabar, g.atropellos, s)) return 1;
        if (Presencia(grabar, true, s) && generadorNombres.Serializa(grabar, s)) return 1;
        if (s->HayError() || SerializaSectores(grabar, s)) return 1;
        if (Presencia(grabar, gestorEscenarios != nullptr, s)) {
            if (!grabar && !gestorEscenarios) gestorEscenarios = new (std::nothrow) GestorEscenarios;
            if (!gestorEscenarios) return Falla(s, "no memory for the scenario manager");
            if (gestorEscenarios->Serializa(grabar, *s)) return 1;
        }
        Progreso(2, 1, 100);
        Progreso(1, 3, 100);

        // Ropes: the keyed objects, by name, then the rope's raw block, its owner and its drawn shape.
        int32_t n = int32_t(objetos.size());
        if (!Cuenta(grabar, s, n, 40)) return 1;
        for (int32_t i = 0; i < n; i++) {
            char nombre[32] = {};
            ObjetoMundo* o = grabar ? objetos[size_t(i)] : nullptr;
            if (grabar) std::memcpy(nombre, o->GetNombre(), strnlen(o->GetNombre(), 31));
            if (SerializaNombreFijo(grabar, nombre, s)) return 1;
            if (!grabar) {
                o = new (std::nothrow) ObjetoMundo(nombre);
                if (!o) return Falla(s, "no memory for a rope");
                objetos.push_back(o);
            }
            Cuerda& c = o->GetCuerda();
            Bicho* dueno = c.GetDueno();
            if (c.SerializaBloque(grabar, s)) return Falla(s, "a rope's block is damaged");
            if (SerializaRefBicho(grabar, dueno, s)) return 1;
            c.SetDueno(dueno);
            if (c.Serializa(grabar, s)) return Falla(s, "a rope's drawn shape cannot be restored");
        }

        n = int32_t(luces.size());
        if (!Cuenta(grabar, s, n, 1)) return 1;
        if (!grabar) {
            for (LuzDinamica* l : luces) delete l;
            luces.clear();
        }
        for (int32_t i = 0; i < n; i++) {
            if (!grabar) luces.push_back(new LuzDinamica);
            if (luces[size_t(i)]->SerializaEnMundo(grabar, s)) return 1;
        }

        // The ambient sound groups: a load replaces those the mission file gave.
        if (Presencia(grabar, ambientes != nullptr, s)) {
            if (!grabar && !ambientes) ambientes = new (std::nothrow) AmbientesEscenarios;
            if (!ambientes) return Falla(s, "no memory for the ambient sounds");
            if (ambientes->Serializa(grabar, s)) return 1;
        } else if (!grabar && !s->HayError()) {
            delete ambientes;
            ambientes = nullptr;
        }
        if (s->HayError()) return 1;
        // The position bank is the world's name list.
        const int bancoFalla = Gestor(grabar, g.bancoPosiciones, s);
        if (!grabar) gestorNombres = g.bancoPosiciones.get();
        if (bancoFalla) return 1;
        if (Presencia(grabar, g.carceles != nullptr, s)) {
            if (!grabar && !g.carceles) g.carceles = std::make_unique<ListaCarceles>();
            if (g.carceles->Serializa(grabar, s)) return 1;
        }
        if (s->HayError()) return 1;
        if (Gestor(grabar, g.paredesRompibles, s) || Gestor(grabar, g.eventosDestruccion, s) ||
            Gestor(grabar, g.puntosHuida, s))
            return 1;
        // A world loading from its mission's node reads the groups' definitions again, as a start
        // does; their saved block then restores into them.
        if (!grabar && contextoCarga && LoadGruposScript(contextoCarga, true))
            return Falla(s, "script groups: the mission's GRUPOS_SCRIPT cannot be read");
        // Unlike the other managers, a failed block keeps the groups: their definitions come from
        // the mission, and the next load restores into them again.
        if (Presencia(grabar, g.gruposScript != nullptr, s)) {
            if (!grabar && !g.gruposScript) g.gruposScript = std::make_unique<GestorGruposScript>();
            if (g.gruposScript->SerializaEnMundo(grabar, s)) return 1;
        } else if (!grabar && !s->HayError()) {
            g.gruposScript.reset();
        }
        if (s->HayError()) return 1;

        n = int32_t(cables.size());
        if (!Cuenta(grabar, s, n, 1)) return 1;
        if (!grabar) VaciaCables();
        for (int32_t i = 0; i < n; i++) {
            if (!grabar) cables.push_back(new Cable);
            if (cables[size_t(i)]->SerializaEnMundo(grabar, s)) return 1;
        }
        // The world keeps no hittable walls yet.
        if (NingunoGuardado(grabar, s)) return 1;
        // The disguise points are not saved: a load with the mission's node reads them again from
        // it; without one they stay as the mission read that made this world left them.
        if (!grabar && contextoCarga) {
            g.puntosDisimulo.reset();
            if (const NodoMsb* seccion = contextoCarga->FindTag("PUNTOS_HUIDA_DISIMULO")) {
                g.puntosDisimulo = std::make_unique<PuntosHuidaDisimulo>();
                if (g.puntosDisimulo->Load(seccion))
                    return Falla(s, "the mission's PUNTOS_HUIDA_DISIMULO cannot be read");
            }
        }

        // The route network's nodes and edges come from the mission file: its tags appear exactly
        // when it is there, around its loaded byte and the edges' state.
        // A world loading without its mission reads the network from the mission's node.
        const NodoMsb* seccionMapa = contextoCarga ? contextoCarga->FindTag("MAPA_INVASION") : nullptr;
        if (!grabar && !mapaInvasion && seccionMapa) {
            mapaInvasion = new (std::nothrow) MapaInvasion;
            if (!mapaInvasion || mapaInvasion->Load(seccionMapa))
                return Falla(s, "route network: the mission's MAPA_INVASION cannot be read");
            mapaInvasion->LoadAristas(seccionMapa);
        }
        if (mapaInvasion) {
            // The load made the entities and positions anew.
            if (!grabar) mapaInvasion->ResuelvePasos();
            if (SerializaEtiqueta(grabar, "MAPA", s)) return 1;
            uint8_t mapaCargado = mapaInvasion->cargado;
            s->SerializaUint8(grabar, mapaCargado);
            if (s->HayError()) return 1;
            if (mapaCargado > 1) return Falla(s, "route network: loaded byte neither 0 nor 1");
            mapaInvasion->cargado = mapaCargado;
            if (mapaInvasion->Serializa(grabar, s)) return 1;
            if (SerializaEtiqueta(grabar, "MAPA", s)) return 1;
        }

        if (Presencia(grabar, mision != nullptr, s)) {
            if (!grabar && !mision) mision = new (std::nothrow) Mision;
            if (!mision) return Falla(s, "no memory for the mission");
            if (SerializaMision(grabar, s)) return 1;
        }
        if (s->HayError()) return 1;
        // Nor are the lost zones.
        if (!grabar && contextoCarga) {
            g.zonasPerdidas.reset();
            const NodoMsb* seccion = contextoCarga->FindTag("ZONAS_PERDIDAS_ALEMANES");
            if (seccion && LoadZonasPerdidas(seccion))
                return Falla(s, "the mission's ZONAS_PERDIDAS_ALEMANES cannot be read");
        }

        // The manoeuvre graph comes from the mission file too; the save keeps its number of
        // networks, the disabled keyed edges and each network's taken edges.
        const NodoMsb* seccionRailes = contextoCarga ? contextoCarga->FindTag("RAILES_NUEVOS") : nullptr;
        if (!grabar && !grafosManiobras && seccionRailes && LoadRailes(seccionRailes))
            return Falla(s, "manoeuvre graph: the mission's RAILES_NUEVOS cannot be read");
        const int32_t numGrafos = grafosManiobras ? grafosManiobras->GetNumGrafos() : 0;
        int32_t numGrafosGuardados = numGrafos;
        s->SerializaInt32(grabar, numGrafosGuardados);
        if (s->HayError()) return 1;
        if (numGrafosGuardados != numGrafos)
            return Falla(s, "manoeuvre graph: the saved networks do not match the mission's");
        if (grafosManiobras) {
            for (int32_t i = 0; i < grafosManiobras->GetNumNodos(); i++) {
                NodoManiobras* nodo = grafosManiobras->GetNodoGlobal(i);
                std::vector<int32_t> claves = nodo->desactivadas;
                int32_t k = int32_t(claves.size());
                if (!Cuenta(grabar, s, k, 4)) return 1;
                if (!grabar) {
                    claves.assign(size_t(k), 0);
                    nodo->desactivadas.clear();
                }
                for (int32_t& c : claves) s->SerializaInt32(grabar, c);
                if (s->HayError()) return 1;
                if (!grabar)
                    for (int32_t c : claves) nodo->DesactivaArista(c);
            }
            for (int32_t i = 0; i < grafosManiobras->GetNumGrafos(); i++) {
                GrafoManiobras* grafo = grafosManiobras->GetGrafo(i);
                std::vector<int32_t> ocupados = grafo->GetOcupados();
                int32_t k = int32_t(ocupados.size());
                if (!Cuenta(grabar, s, k, 4)) return 1;
                if (!grabar) {
                    ocupados.assign(size_t(k), 0);
                    grafo->LiberaOcupados();
                }
                for (int32_t& id : ocupados) s->SerializaInt32(grabar, id);
                if (s->HayError()) return 1;
                if (!grabar)
                    for (int32_t id : ocupados) grafo->OcupaTramo(id);
            }
        }

        if (Gestor(grabar, g.zonasAlarma, s)) return 1;

        s->SerializaInt32(grabar, siguienteZonaAviso);
        n = zonasAviso.GetNumElementos();
        if (!Cuenta(grabar, s, n, 36)) return 1;
        if (!grabar) {
            if (zonasAviso.GetBloqueos()) return Falla(s, "the warning areas are being walked");
            zonasAviso.Vacia();
            for (int32_t i = 0; i < n; i++)
                if (!zonasAviso.Add()) return Falla(s, "no room for a warning area");
        }
        for (IteradorListaObj<ZonaAviso> it(zonasAviso); !it.IsFin(); it.Next()) {
            ZonaAviso& z = *it.Get();
            s->SerializaInt32(grabar, z.id);
            s->SerializaInt32(grabar, z.sector);
            if (Posicion(grabar, z.punto, z.poligono, s)) return 1;
            s->SerializaFloat(grabar, z.radio);
            s->SerializaInt32(grabar, z.valor);
        }
        if (s->HayError()) return 1;

        // The per-scenario masks (two words each) and noise bytes.
        if (Tabla(grabar, g.mascaras, TablaEscenarios::MASCARAS, s) ||
            Tabla(grabar, g.ruidos, TablaEscenarios::RUIDOS, s))
            return 1;
        return s->HayError() ? 1 : 0;
    };
    if (campos()) {
        if (!s->HayError()) s->MarcaError("a block of the world failed");
        return 1;
    }
    return SerializaEtiqueta(grabar, "MISA", s);
}

int Mundo::SerializaProyectiles(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    int32_t n = proyectiles.GetNumElementos();
    if (!Cuenta(grabar, s, n, 8)) return 1;
    if (!grabar) {
        while (BalaExplosiva* b = proyectiles.GetPrimero()) {
            proyectiles.PopPrimero();
            delete b;
        }
    }
    NodoLista* nodo = proyectiles.GetPrimerNodo();
    for (int32_t i = 0; i < n; i++) {
        BalaExplosiva* b = nullptr;
        if (grabar) {
            b = ListaEnlazada<BalaExplosiva*>::GetElemento(nodo);
            nodo = proyectiles.GetSiguiente(nodo);
        }
        int32_t tipo = b ? b->GetValor() : -1;
        s->SerializaInt32(grabar, tipo);
        if (s->HayError()) return 1;
        if (grabar) {
            if (b->Serializa(grabar, s)) return Falla(s, "a projectile's block failed");
            continue;
        }
        b = CreaBalaExplosivaTipo(tipo);
        if (!b) return Falla(s, "unknown projectile kind");
        if (b->Serializa(grabar, s) || AddProyectil(b)) {
            delete b;
            return Falla(s, "a projectile could not be restored");
        }
    }
    return s->HayError() ? 1 : 0;
}

// The explosions, each its own block; on load they join the list.
int Mundo::SerializaExplosiones(int grabar, StreamGrabacion* s) {
    int32_t n = explosiones.GetNumElementos();
    if (!Cuenta(grabar, s, n, 8)) return 1;
    if (!grabar) BorraExplosiones();
    NodoLista* nodo = explosiones.GetPrimerNodo();
    for (int32_t i = 0; i < n; i++) {
        Explosion* e = nullptr;
        if (grabar) {
            e = ListaEnlazada<Explosion*>::GetElemento(nodo);
            nodo = explosiones.GetSiguiente(nodo);
            if (e->Serializa(grabar, s)) return 1;
            continue;
        }
        e = new (std::nothrow) Explosion;
        if (!e) return Falla(s, "no memory for an explosion");
        if (e->Serializa(grabar, s) || !explosiones.Add(e)) {
            delete e;
            return Falla(s, "an explosion could not be restored");
        }
    }
    return s->HayError() ? 1 : 0;
}

// The decorative effects: each its registered kind name and its own block.
int Mundo::SerializaChuminadas(int grabar, StreamGrabacion* s) {
    int32_t n = int32_t(chuminadas.size());
    if (!Cuenta(grabar, s, n, 4)) return 1;
    if (!grabar) VaciaChuminadas();
    for (int32_t i = 0; i < n; i++) {
        AnimadorEscenario* a = grabar ? chuminadas[size_t(i)] : nullptr;
        const int32_t siguienteId = siguienteIdChuminada;
        if (RegistroChuminadas::SerializaClase(grabar, a, s)) return Falla(s, "unknown decorative effect kind");
        if (!a) return Falla(s, "a decorative effect without a kind");
        if (a->Serializa(grabar, s)) {
            if (!grabar) RegistroChuminadas::Destruye(a);
            return Falla(s, "a decorative effect's block failed");
        }
        if (!grabar) {
            // An active effect takes back its saved id: the number it was made with is not used.
            if (a->activo) siguienteIdChuminada = siguienteId;
            AddChuminada(a);
            // Effects made after the load take numbers past the restored ones.
            if (a->id >= siguienteIdChuminada) siguienteIdChuminada = a->id == INT32_MAX ? 1 : a->id + 1;
        }
    }
    return s->HayError() ? 1 : 0;
}

int Mundo::SerializaListasEscenario(int grabar, StreamGrabacion* s) {
    int32_t n = int32_t(listasSector.size());
    if (!Cuenta(grabar, s, n, 4, kMaxEscenarios)) return 1;
    if (!grabar) {
        for (auto* l : listasSector) delete l;
        listasSector.assign(size_t(n), nullptr);
        for (auto& l : listasSector) l = new ListaEnlazada<Bicho*>;
    }
    for (ListaEnlazada<Bicho*>* l : listasSector) {
        int32_t k = l->GetNumElementos();
        if (!Cuenta(grabar, s, k, 4)) return 1;
        NodoLista* nodo = l->GetPrimerNodo();
        for (int32_t i = 0; i < k; i++) {
            Bicho* b = nullptr;
            if (grabar) {
                b = ListaEnlazada<Bicho*>::GetElemento(nodo);
                nodo = l->GetSiguiente(nodo);
            }
            if (SerializaRefBicho(grabar, b, s)) return 1;
            if (!grabar && b && !l->Add(b)) return Falla(s, "a scenario list refused a character");
        }
    }
    return s->HayError() ? 1 : 0;
}

int Mundo::SerializaEstado(int grabar, StreamGrabacion* s) {
    if (!grabar && !gestoresMapa && !(gestoresMapa = new (std::nothrow) GestoresMapa)) {
        PideRecomprobacionVisibilidad();
        return Falla(s, "no memory for the map's managers");
    }
    GestoresMapa ninguno;
    GestoresMapa& g = gestoresMapa ? *gestoresMapa : ninguno;
    if (!grabar) {
        g.paseVision = std::make_unique<PaseVision>();
        g.paseVision->Init();
    }
    auto filas = [&]() -> int {
        if (Gestor(grabar, g.lineasVision, s) || Gestor(grabar, g.indicadorVista, s) || Gestor(grabar, g.testigos, s) ||
            Gestor(grabar, g.pase, s))
            return 1;
        if (SerializaLista(grabar, detectoresExplosion, s) || SerializaLista(grabar, farolas, s) ||
            SerializaLista(grabar, zonasPuerta, s))
            return 1;
        InitRegistroAliados();
        // Every character exists again: the bank's places find their occupants.
        if (!grabar && g.bancoPosiciones) g.bancoPosiciones->PostCarga();
        // ... and the motors find what they saved by position.
        if (!grabar)
            for (NodoLista* n = bichos.miembros.GetPrimerNodo(); n; n = bichos.miembros.GetSiguiente(n))
                if (Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n); b && b->motor) b->motor->ResuelveReferencias();
        if (Gestor(grabar, g.listasEscenario, s) || Gestor(grabar, g.listaC, s) || Gestor(grabar, g.listaB, s) ||
            Gestor(grabar, g.listaA, s) || Gestor(grabar, g.activaciones, s))
            return 1;
        if (SerializaExplosiones(grabar, s) || SerializaChuminadas(grabar, s)) return 1;
        return Gestor(grabar, g.rastros, s);
    };
    const int r = filas();
    // The highlight groups are tested again at the next tick, not here: a test steps the flashes,
    // whose state the save holds as it was, and a loaded game must go on as the saved one. The
    // saved requests, read after the world, replace these.
    if (!grabar) PideRecomprobacionVisibilidad();
    return r || s->HayError() ? 1 : 0;
}
