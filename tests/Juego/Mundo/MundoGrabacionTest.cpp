// The world's part of a saved game: the demo world saves, loads and saves to the same bytes with
// its characters, memberships, dummies, warning areas and switched scene blocks back; the empty
// and absent blocks keep their sizes; damaged saves are refused.
#include "EngineGrafico/GECapaSuperposicion.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mision/GestorEspeciales.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Graba(Mundo& m) {
    StreamGrabacionEscritura w(4096, 4096);
    EXPECT_EQ(m.SerializaPartida(1, &w), 0) << w.GetError();
    return BytesEscritos(w);
}

// The offset of the n-th occurrence of the text in the bytes; npos when absent.
size_t Busca(const std::vector<uint8_t>& d, const std::string& texto, int n = 0) {
    auto it = d.begin();
    for (int i = 0;; i++) {
        it = std::search(it, d.end(), texto.begin(), texto.end());
        if (it == d.end()) return std::string::npos;
        if (i == n) return size_t(it - d.begin());
        ++it;
    }
}

int32_t CuentaMiembro(const ListaDiferida<Bicho*>& l, const Bicho* b) { return l.CuentaMiembro(const_cast<Bicho*>(b)); }

// The walkers found in the run-over grid cell of their own position, by name, in the world's order.
std::vector<std::string> PeatonesEnRejilla(Mundo& m) {
    std::vector<std::string> nombres;
    for (IteradorLista<Bicho*> it(m.bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        Sector* s = b->poligono ? b->poligono->GetSector() : nullptr;
        if (!b->motor || !s || !s->rejillasBichos[0].IsConstruida()) continue;
        int32_t col = 0, fila = 0;
        s->rejillasBichos[0].GetCeldaAcotada(b->pos[0], b->pos[1], col, fila);
        const CeldaBichos* c = s->rejillasBichos[0].GetCeldaEn(col, fila);
        bool dentro = false;
        if (c) s->rejillasBichos[0].RecorreBichos(*c, [&](Bicho* e) { dentro = dentro || e == b; });
        if (dentro) nombres.push_back(b->GetNombreToken());
    }
    return nombres;
}

} // namespace

TEST_F(MundoPuerto, GrabarCargarYGrabarDaLosMismosBytes) {
    mundo.AplicaColas();
    ASSERT_GT(mundo.bichos.miembros.GetNumElementos(), 1);
    // The first character not carried: a carried one leaves the world's lists when it is loaded.
    Bicho* primero = nullptr;
    for (NodoLista* n = mundo.bichos.miembros.GetPrimerNodo(); n && !primero; n = mundo.bichos.miembros.GetSiguiente(n))
        if (!ListaEnlazada<Bicho*>::GetElemento(n)->contenedor) primero = ListaEnlazada<Bicho*>::GetElemento(n);
    ASSERT_NE(primero, nullptr);
    // The flashing list may hold a character twice.
    mundo.flash.Encola(CMD_LISTA_ALTA, primero);
    mundo.flash.Encola(CMD_LISTA_ALTA, primero);
    // A flash that runs while the load tests the visibility again, changing nothing that is saved.
    primero->flagsFlash = 0x8;
    primero->ticksFlash = 50;
    const float punto[3] = {1, 2, 3};
    PoligonoSuelo* poligono = mundo.GetSector(0)->GetPoligono(0);
    ASSERT_NE(poligono, nullptr);
    mundo.AddZonaAviso(0, poligono, punto, 50.0f, 7);
    const int32_t idSegunda = mundo.AddZonaAviso(0, poligono, punto, 60.0f, 8);
    mundo.AplicaColas();
    const int32_t numBichos = mundo.bichos.miembros.GetNumElementos();
    const int32_t numDummies = mundo.dummies.miembros.GetNumElementos();
    const int32_t numActivos = mundo.dummiesActivos.miembros.GetNumElementos();
    const size_t numFachadas = mundo.fachadas.size();
    const int32_t numEntes = mundo.entes.GetNumElementos();
    ASSERT_GT(numEntes, 0);
    int32_t numCategorias[Mundo::kNumCategorias] = {};
    for (int i = 0; i < Mundo::kNumCategorias; i++) numCategorias[i] = mundo.categorias[i].miembros.GetNumElementos();
    const std::string nombrePrimero = primero->GetNombreToken();

    const std::vector<uint8_t> a = Graba(mundo);
    auto r = Lector(a);
    ASSERT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(mundo.tablaBichos, nullptr);
    EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), numBichos);
    EXPECT_EQ(mundo.dummies.miembros.GetNumElementos(), numDummies);
    EXPECT_EQ(mundo.dummiesActivos.miembros.GetNumElementos(), numActivos);
    EXPECT_EQ(mundo.fachadas.size(), numFachadas);
    EXPECT_EQ(mundo.entes.GetNumElementos(), numEntes);
    for (int i = 0; i < Mundo::kNumCategorias; i++) {
        EXPECT_EQ(mundo.categorias[i].miembros.GetNumElementos(), numCategorias[i]) << "category " << i;
    }
    Bicho* vuelto = mundo.FindBicho(nombrePrimero.c_str());
    ASSERT_NE(vuelto, nullptr);
    EXPECT_NE(vuelto->marcasMundo & FL_BICHO_REGISTRADO, 0);
    EXPECT_EQ(CuentaMiembro(mundo.flash, vuelto), 2);
    for (NodoLista* n = mundo.dummiesActivos.miembros.GetPrimerNodo(); n;
         n = mundo.dummiesActivos.miembros.GetSiguiente(n)) {
        const Dummy* d = ListaEnlazada<Dummy*>::GetElemento(n);
        EXPECT_TRUE(mundo.dummies.miembros.Contiene(const_cast<Dummy*>(d)));
        EXPECT_NE(d->flags & Dummy::FL_DUMMY_ACTIVO, 0u);
    }
    ASSERT_EQ(mundo.zonasAviso.GetNumElementos(), 2);
    const Mundo::ZonaAviso* segunda = mundo.zonasAviso.GetUltimo();
    EXPECT_EQ(segunda->id, idSegunda);
    EXPECT_EQ(segunda->valor, 8);
    EXPECT_FLOAT_EQ(segunda->radio, 60.0f);
    EXPECT_EQ(segunda->poligono, poligono);

    const std::vector<uint8_t> b = Graba(mundo);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(b[i], a[i]) << "first difference at byte " << i;
    // New warning areas continue from the saved identifier.
    EXPECT_GT(mundo.AddZonaAviso(0, poligono, punto, 1.0f, 0), idSegunda);
}

// A cable trap's rope across the quay, drawn and watching, with its owner, comes back from a save
// with its ends, key and drawn shape; a damaged rope block refuses the load.
TEST_F(MundoPuerto, LaCuerdaVuelveConSuForma) {
    mundo.AplicaColas();
    NodoLista* primero = mundo.bichos.miembros.GetPrimerNodo();
    ASSERT_NE(primero, nullptr);
    Bicho* dueno = ListaEnlazada<Bicho*>::GetElemento(primero);
    const int32_t puerto1 = mundo.FindIndiceEscenario("PUERTO1");
    ObjetoMundo* o = mundo.CreaObjetoClave();
    ASSERT_NE(o, nullptr);
    Cuerda& c = o->GetCuerda();
    c.SetDueno(dueno);
    const float a[3] = {300, 150, 5}, b[3] = {400, 150, 5};
    c.SetExtremos(a, b, puerto1);
    c.SetTipo(Cuerda::kTipoDibujada);
    c.Reconstruye(true);
    ASSERT_NE(c.GetGeometria(), nullptr);
    const int32_t clave = o->GetClave();
    const std::string nombreDueno = dueno->GetNombreToken();

    const std::vector<uint8_t> datos = Graba(mundo);
    auto r = Lector(datos);
    ASSERT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
    ObjetoMundo* vuelta = mundo.FindObjetoClave(clave);
    ASSERT_NE(vuelta, nullptr);
    const Cuerda& v = vuelta->GetCuerda();
    EXPECT_TRUE(v.IsConstruida());
    EXPECT_EQ(v.GetTipo(), Cuerda::kTipoDibujada);
    EXPECT_EQ(v.GetEscenario(), puerto1);
    EXPECT_EQ(v.GetExtremoB()[0], 400.0f);
    ASSERT_NE(v.GetDueno(), nullptr);
    EXPECT_EQ(v.GetDueno()->GetNombreToken(), nombreDueno);
    ASSERT_NE(v.GetGeometria(), nullptr);
    EXPECT_TRUE(v.GetGeometria()->IsConstruida());
    EXPECT_EQ(Graba(mundo), datos);

    // The rope's scenario made -2 (its block found by its flags and ends): the load is refused.
    std::vector<uint8_t> malo = datos;
    size_t bloque = std::string::npos;
    for (size_t i = 0; i + 40 <= malo.size(); i++) {
        float f[6];
        std::memcpy(f, &malo[i + 4], sizeof f);
        if (malo[i] == 1 && malo[i + 2] == 1 && f[0] == 300 && f[1] == 150 && f[3] == 400) {
            bloque = i;
            break;
        }
    }
    ASSERT_NE(bloque, std::string::npos);
    const int32_t menos2 = -2;
    std::memcpy(&malo[bloque + 28], &menos2, 4);
    auto r2 = Lector(malo);
    EXPECT_EQ(mundo.SerializaPartida(0, r2.get()), 1);
}

TEST(MundoGrabacion, MundoSinBichosGuardaCuentasCero) {
    Mundo m;
    Mundo* anterior = g_Mundo;
    g_Mundo = &m;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(m.SerializaListaBichos(1, &w), 0);
    const std::vector<uint8_t> d = BytesEscritos(w);
    // Sound presence, "LIST", facades, hittable walls, areas, dummies, noise presence, characters,
    // the thirteen queued lists, the characters to delete, "LIST".
    std::vector<uint8_t> esperado(4, 0);
    esperado.insert(esperado.end(), {'L', 'I', 'S', 'T'});
    esperado.resize(esperado.size() + 4 * (6 + 13 + 1), 0);
    esperado.insert(esperado.end(), {'L', 'I', 'S', 'T'});
    EXPECT_EQ(d, esperado);
    g_Mundo = anterior;
}

TEST(MundoGrabacion, GranadasYDestrozosSoloConSuPresencia) {
    struct Caso {
        const char* nombre;
        bool granadas;
        size_t bytes;
    };
    const Caso casos[] = {{"without a grenade list", false, 12}, {"with an empty grenade list", true, 13}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Mundo m;
        m.gestoresMapa = new GestoresMapa;
        if (c.granadas) m.gestoresMapa->granadas = std::make_unique<ListaGranadas>();
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(m.SerializaGranadasDestrozos(1, &w), 0);
        const std::vector<uint8_t> d = BytesEscritos(w);
        EXPECT_EQ(d.size(), c.bytes);
        Mundo cargado;
        auto r = Lector(d);
        ASSERT_EQ(cargado.SerializaGranadasDestrozos(0, r.get()), 0);
        ASSERT_NE(cargado.gestoresMapa, nullptr);
        EXPECT_EQ(cargado.gestoresMapa->granadas != nullptr, c.granadas);
        m.Vacia();
        cargado.Vacia();
    }
}

TEST_F(MundoPuerto, SinRedDeRutasNoHayMapa) {
    // The demo has a route network; without it the world saves no tags for it.
    ASSERT_NE(mundo.GetMapaInvasion(), nullptr);
    delete mundo.mapaInvasion;
    mundo.mapaInvasion = nullptr;
    StreamGrabacionEscritura w(4096, 4096);
    ASSERT_EQ(mundo.Serializa(1, &w), 0) << w.GetError();
    const std::vector<uint8_t> d = BytesEscritos(w);
    EXPECT_EQ(Busca(d, "MAPA"), std::string::npos);
    EXPECT_EQ(Busca(d, "MISA"), 0u);
    EXPECT_EQ(Busca(d, "MISA", 1), d.size() - 4);
}

TEST_F(MundoPuerto, PartidaDanadaSeRechaza) {
    const std::vector<uint8_t> bien = Graba(mundo);
    ASSERT_NE(mundo.GetTablaSectores(), nullptr);
    const std::string sector = mundo.GetTablaSectores()->GetSector(0)->fichero;
    const size_t posSector = Busca(bien, sector);
    ASSERT_NE(posSector, std::string::npos);
    const size_t posBich = Busca(bien, "BICH");
    ASSERT_NE(posBich, std::string::npos);
    struct Caso {
        const char* nombre;
        size_t pos;
        std::vector<uint8_t> valor;
        size_t corte;
    };
    const size_t todo = bien.size();
    const size_t rutaSector = posSector + std::strlen("DATA\\MISIONES\\PUERTO\\");
    const Caso casos[] = {
        {"first MUND tag", 0, {'X'}, todo},
        {"closing MUND tag", Busca(bien, "MUND", 1), {'X'}, todo},
        {"MISA tag", Busca(bien, "MISA"), {'X'}, todo},
        {"LIST tag", Busca(bien, "LIST"), {'X'}, todo},
        {"BICH tag", posBich, {'X'}, todo},
        {"lying character count", 4, {0xff, 0xff, 0xff, 0x7f}, todo},
        {"negative ente count", 8, {0xff, 0xff, 0xff, 0xff}, todo},
        {"sector file outside DATA", posSector, {'X'}, todo},
        {"sector file climbing out", rutaSector, {'.', '.', '\\'}, todo},
        {"sector file length past its field", posSector - 4, {0x00, 0x10}, todo},
        {"cut in the characters", 0, {}, posBich + 40},
        {"cut at the end", 0, {}, todo - 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NE(c.pos, std::string::npos);
        std::vector<uint8_t> d(bien.begin(), bien.begin() + std::ptrdiff_t(c.corte));
        for (size_t i = 0; i < c.valor.size(); ++i) d[c.pos + i] = c.valor[i];
        auto r = Lector(d);
        EXPECT_EQ(mundo.SerializaPartida(0, r.get()), 1);
        EXPECT_TRUE(r->HayError());
        EXPECT_EQ(mundo.tablaBichos, nullptr);
    }
    // The good save still loads after the refusals.
    auto r = Lector(bien);
    EXPECT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
}

TEST_F(MundoPuerto, CortesDeLaPartidaFallanLimpios) {
    const std::vector<uint8_t> bien = Graba(mundo);
    for (size_t k = 1; k < 32; k++) {
        const size_t corte = bien.size() * k / 32;
        SCOPED_TRACE(corte);
        auto r = Lector(std::vector<uint8_t>(bien.begin(), bien.begin() + std::ptrdiff_t(corte)));
        EXPECT_EQ(mundo.SerializaPartida(0, r.get()), 1);
    }
    auto r = Lector(bien);
    EXPECT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
}

TEST_F(MundoPuerto, MundoSinMapaLeeLosSectoresOtraVez) {
    // The yard's guard group has started its program and waits.
    GestorGruposScript* grupos = mundo.gestoresMapa->gruposScript.get();
    ASSERT_NE(grupos, nullptr);
    for (int i = 0; i < 3; i++) grupos->Actualiza();
    const GrupoScript* guardia = grupos->GetGrupo("GUARDIA");
    ASSERT_NE(guardia, nullptr);
    ASSERT_TRUE(guardia->esperando);
    // A lorry holds the bend of the quay's track.
    const int32_t puerto1 = mundo.FindIndiceEscenario("PUERTO1");
    GrafoManiobras* railes = mundo.GetGrafoManiobras(puerto1);
    ASSERT_NE(railes, nullptr);
    ASSERT_EQ(railes->GetNumTramos(), 2);
    EXPECT_EQ(railes->FindArista(2)->zona, 0);
    ASSERT_TRUE(railes->OcupaTramo(2));
    const std::vector<uint8_t> bien = Graba(mundo);
    const int32_t sectores = mundo.GetTablaSectores()->GetNumSectores();
    // Two soldiers cannot hold one path-tool slot: the saved world's soldier lets go of his
    // components before his copy loads.
    auto* soldado = dynamic_cast<ComporAlemanScript*>(mundo.FindBicho("SOLDADO1")->GetComportamiento());
    ASSERT_NE(soldado, nullptr);
    soldado->LiberaComponentes();
    Mundo otro;
    std::strcpy(otro.rutaMision, mundo.rutaMision);
    g_Mundo = &otro;
    auto r = Lector(bien);
    // The route network comes from the mission's world node.
    const int resultado = otro.CargaPartidaConContexto(mision->GetRaiz()->FindTag("MUNDO"), 0, r.get());
    EXPECT_EQ(resultado, 0) << r->GetError();
    ASSERT_NE(otro.GetTablaSectores(), nullptr);
    EXPECT_EQ(otro.GetTablaSectores()->GetNumSectores(), sectores);
    EXPECT_EQ(otro.bichos.miembros.GetNumElementos(), mundo.bichos.miembros.GetNumElementos());
    ASSERT_NE(otro.GetMapaInvasion(), nullptr);
    EXPECT_EQ(otro.GetMapaInvasion()->GetNumAristas(), 4);
    // The enemy vision pass keeps no state: the mission reader made it, the restore makes it anew.
    EXPECT_NE(mundo.gestoresMapa->paseVision, nullptr);
    EXPECT_NE(otro.gestoresMapa->paseVision, nullptr);
    ASSERT_NE(otro.GetGrafoManiobras(puerto1), nullptr);
    EXPECT_EQ(otro.GetGrafoManiobras(puerto1)->GetOcupados(), std::vector<int32_t>{2});
    EXPECT_EQ(otro.GetGrafoManiobras(puerto1)->FindArista(2)->usable, 0);
    // The groups are read again from the mission's node; their state comes from the save, their
    // members bind to the restored creatures.
    ASSERT_NE(otro.gestoresMapa->gruposScript, nullptr);
    const GrupoScript* copia = otro.gestoresMapa->gruposScript->GetGrupo("GUARDIA");
    ASSERT_NE(copia, nullptr);
    EXPECT_FALSE(copia->fallido);
    EXPECT_EQ(copia->GetNumScripts(), guardia->GetNumScripts());
    EXPECT_TRUE(copia->esperando);
    EXPECT_EQ(copia->ticksEspera, guardia->ticksEspera);
    EXPECT_EQ(copia->comandoActual, guardia->comandoActual);
    ASSERT_EQ(copia->miembros.GetNum(), 1);
    EXPECT_EQ(copia->miembros.GetEntrada(0)->ref.bicho, otro.FindBicho("SOLDADO2"));
    EXPECT_NE(otro.FindBicho("SOLDADO2"), nullptr);
    // The groups and the mission started once: each event of the group has one receiver, bound.
    auto Receptores = [](const Mundo& m, const GrupoScript* g) {
        int n = 0;
        for (const GestorEspeciales::Receptor& e : m.mision->GetEspeciales()->receptores) n += e.grupo == g;
        return n;
    };
    ASSERT_NE(otro.mision, nullptr);
    EXPECT_GT(Receptores(mundo, guardia), 0);
    EXPECT_EQ(Receptores(otro, copia), Receptores(mundo, guardia));

    // Sector files that are gone fail the load.
    Mundo sinFicheros;
    std::strcpy(sinFicheros.rutaMision, mundo.rutaMision);
    std::vector<uint8_t> d = bien;
    const std::string sector = mundo.GetTablaSectores()->GetSector(0)->fichero;
    const size_t pos = Busca(d, sector);
    ASSERT_NE(pos, std::string::npos);
    d[pos + sector.size() - 1] = 'Q';
    g_Mundo = &sinFicheros;
    auto r2 = Lector(d);
    testing::internal::CaptureStderr();
    EXPECT_EQ(sinFicheros.CargaPartidaConContexto(nullptr, 0, r2.get()), 1);
    testing::internal::GetCapturedStderr();
    otro.Vacia();
    sinFicheros.Vacia();
    g_Mundo = &mundo;
}

TEST_F(MundoPuerto, DoscientosTicksGrabarCargarGrabar) {
    for (int i = 0; i < 200; i++) mundo.Actualiza();
    // The walkers' grid is not saved: a loaded world files them again where the last tick left
    // them, so the first tick's avoidance sees the same neighbours.
    const std::vector<std::string> enRejilla = PeatonesEnRejilla(mundo);
    EXPECT_GE(enRejilla.size(), 5u);
    // The lorry's motor keeps its warning zones through the save.
    Bicho* camion = mundo.FindBicho("CAMION1");
    ASSERT_TRUE(camion && camion->motor);
    EXPECT_NE(camion->motor->zonasAviso, nullptr);
    const std::vector<uint8_t> a = Graba(mundo);
    auto r = Lector(a);
    ASSERT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(PeatonesEnRejilla(mundo), enRejilla);
    EXPECT_EQ(Graba(mundo), a);
    camion = mundo.FindBicho("CAMION1");
    ASSERT_TRUE(camion && camion->motor);
    EXPECT_EQ(camion->motor->ultimoEmpuje, 69);
}

// What a running highlight shows and will do: the entity's flash word and counters, and its
// animator's flash with the step its silhouette draws (-1 without a silhouette).
struct EstadoResaltado {
    uint32_t flagsFlash;
    int32_t ticksFlash;
    int32_t tipo, contador, nivel, pasoDibujado;
    bool operator==(const EstadoResaltado&) const = default;
};

// The flash of the entity's first graphic part: its animator's, its 2D graphic's or its silhouette's.
const EfectoFlash* FlashDe(const Bicho* b) {
    if (!b) return nullptr;
    if (b->animador) return b->animador->GetEfectoFlash();
    if (b->animador2d) return b->animador2d->GetFlash();
    return b->silueta ? b->silueta->GetFlash() : nullptr;
}

EstadoResaltado Resaltado(Mundo& m, const char* nombre) {
    const Bicho* b = m.FindBicho(nombre);
    const EfectoFlash* f = FlashDe(b);
    if (!f) return {b ? b->flagsFlash : 0u, b ? b->ticksFlash : -1, -2, 0, 0, -1};
    const SiluetaFlash* s = f->GetSilueta();
    return {b->flagsFlash, b->ticksFlash, f->GetTipo(), f->contador, f->nivel, s ? s->paso : -1};
}

std::ostream& operator<<(std::ostream& o, const EstadoResaltado& e) {
    return o << "flags " << e.flagsFlash << " ticks " << e.ticksFlash << " kind " << e.tipo << " counter " << e.contador
             << " level " << e.nivel << " drawn " << e.pasoDibujado;
}

// A save made while highlights run (an entity's steady one halfway through its flash, another's
// timed one) loads to the same bytes and the same drawn silhouettes: the load tests no visibility,
// which would step them. The loaded world's next ticks then step them as the unbroken world's do.
TEST_F(MundoPuerto, LosResaltadosEnCursoVuelvenIgualesYSiguenComoSinParar) {
    mundo.AplicaColas();
    std::vector<std::string> nombres;
    for (IteradorLista<Bicho*> it(mundo.bichos.miembros); !it.IsFin() && nombres.size() < 2; it.Next()) {
        Bicho* b = it.Get();
        // Models draw nothing here: the 2D graphics (a first-aid kit, a fence) carry the flash.
        if (b->contenedor || b->flagsFlash || !b->animador2d) continue;
        b->UpdateFlash();
        if (!FlashDe(b)) continue;
        if (nombres.empty())
            b->SetFlashFijo();
        else
            b->SetFlashTemporal();
        nombres.push_back(b->GetNombreToken());
    }
    ASSERT_EQ(nombres.size(), 2u);
    for (int i = 0; i < 4; i++) mundo.Actualiza();
    const EstadoResaltado fijo = Resaltado(mundo, nombres[0].c_str()), temporal = Resaltado(mundo, nombres[1].c_str());
    // Both still run and draw: the flash's band has climbed, the timed one has ticks left.
    EXPECT_EQ(fijo.tipo, EfectoFlash::DESTELLO) << fijo;
    EXPECT_GT(fijo.contador, 4) << fijo;
    EXPECT_EQ(fijo.pasoDibujado, fijo.contador);
    EXPECT_NE(fijo.flagsFlash & 0x40u, 0u) << fijo;
    EXPECT_EQ(temporal.tipo, EfectoFlash::ENCENDIDO) << temporal;
    EXPECT_GT(temporal.ticksFlash, 0) << temporal;
    EXPECT_EQ(temporal.pasoDibujado, 31);

    const std::vector<uint8_t> a = Graba(mundo);
    StreamGrabacionEscritura w(8, 8);
    ASSERT_EQ(mundo.SerializaRecomprobaciones(1, &w), 0);
    const std::vector<uint8_t> peticiones = BytesEscritos(w);
    std::vector<EstadoResaltado> seguido;
    for (int i = 0; i < 12; i++) {
        mundo.Actualiza();
        for (const std::string& n : nombres) seguido.push_back(Resaltado(mundo, n.c_str()));
    }

    auto r = Lector(a);
    ASSERT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
    auto rp = Lector(peticiones);
    ASSERT_EQ(mundo.SerializaRecomprobaciones(0, rp.get()), 0);
    EXPECT_EQ(Resaltado(mundo, nombres[0].c_str()), fijo);
    EXPECT_EQ(Resaltado(mundo, nombres[1].c_str()), temporal);
    const std::vector<uint8_t> b = Graba(mundo);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(b[i], a[i]) << "first difference at byte " << i;
    std::vector<EstadoResaltado> cargado;
    for (int i = 0; i < 12; i++) {
        mundo.Actualiza();
        for (const std::string& n : nombres) cargado.push_back(Resaltado(mundo, n.c_str()));
    }
    EXPECT_EQ(cargado, seguido);
    // The timed highlight has ended by then.
    EXPECT_EQ(cargado.back().ticksFlash, 0) << cargado.back();
    // The steady one keeps its bit until its flash has climbed out, then lets it go.
    for (int i = 0; i < 20; i++) mundo.Actualiza();
    const EstadoResaltado acabado = Resaltado(mundo, nombres[0].c_str());
    EXPECT_EQ(acabado.tipo, EfectoFlash::NINGUNO) << acabado;
    EXPECT_EQ(acabado.flagsFlash & 0x40u, 0u) << acabado;
}

// The highlight groups' re-test requests go through a save as they stand; a load of a save without
// them asks for both; a byte above 1 is refused.
TEST(MundoGrabacion, LasPeticionesDeRecomprobarResaltadoSeGuardan) {
    Mundo m;
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{0, 0}, {1, 0}, {0, 1}}) {
        auto r = Lector(bytes);
        ASSERT_EQ(m.SerializaRecomprobaciones(0, r.get()), 0);
        StreamGrabacionEscritura w(8, 8);
        ASSERT_EQ(m.SerializaRecomprobaciones(1, &w), 0);
        EXPECT_EQ(BytesEscritos(w), bytes);
    }
    m.PideRecomprobacionVisibilidad();
    StreamGrabacionEscritura w(8, 8);
    ASSERT_EQ(m.SerializaRecomprobaciones(1, &w), 0);
    EXPECT_EQ(BytesEscritos(w), (std::vector<uint8_t>{1, 1}));
    for (const std::vector<uint8_t>& malo : {std::vector<uint8_t>{2, 0}, {0, 255}, {1}}) {
        auto r = Lector(malo);
        EXPECT_EQ(m.SerializaRecomprobaciones(0, r.get()), 1);
    }
    // A refused part changes nothing.
    StreamGrabacionEscritura otra(8, 8);
    ASSERT_EQ(m.SerializaRecomprobaciones(1, &otra), 0);
    EXPECT_EQ(BytesEscritos(otra), (std::vector<uint8_t>{1, 1}));
    auto r = Lector(std::vector<uint8_t>{0, 0});
    ASSERT_EQ(m.SerializaRecomprobaciones(0, r.get()), 0);
}

// The harbour's breach switched on comes back from a save switched on and drawn by the new scene;
// a saved block index the scene's description does not have, or a negative one, refuses the load.
TEST_F(MundoPuerto, UnBloqueEncendidoVuelveEncendidoDeLaPartida) {
    mundo.AplicaColas();
    const int32_t puerto1 = mundo.FindIndiceEscenario("PUERTO1");
    Escenario* esc = mundo.GetEscenario(puerto1);
    ASSERT_TRUE(esc && esc->escena);
    const int32_t muro = esc->FindObjetoEscena("MURO1");
    ASSERT_GE(muro, 0);
    const std::vector<uint8_t> apagado = Graba(mundo);
    // The lit lamp's block is switched on from the start; the breach's joins it.
    std::vector<int32_t> encendidos = esc->bloquesEncendidos;
    esc->SetBloqueEncendido(muro, true);
    encendidos.push_back(muro);
    const std::vector<uint8_t> datos = Graba(mundo);
    ASSERT_EQ(datos.size(), apagado.size() + 4);

    auto r = Lector(datos);
    ASSERT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
    esc = mundo.GetEscenario(puerto1);
    ASSERT_TRUE(esc && esc->escena);
    EXPECT_EQ(esc->bloquesEncendidos, encendidos);
    GEEscena& e = *esc->escena;
    ASSERT_EQ(e.bloques.comun.GetNumElementos(), int32_t(encendidos.size()));
    for (size_t k = 0; k < encendidos.size(); k++) EXPECT_EQ(e.bloques.comun[int32_t(k)], encendidos[k]);
    bool brecha = false;
    for (int32_t k = 0; k < e.superbitmaps.listas[0].GetNumElementos(); k++)
        brecha = brecha || e.superbitmaps.listas[0][k].item == e.superbitmaps.GetItem(1);
    EXPECT_TRUE(brecha);
    EXPECT_EQ(Graba(mundo), datos);

    // The switched blocks' count is the first byte the switch changed; the index follows it.
    const size_t cuenta = size_t(std::mismatch(apagado.begin(), apagado.end(), datos.begin()).first - apagado.begin());
    ASSERT_EQ(datos[cuenta], encendidos.size());
    for (const int32_t malo : {e.bloques.GetNumItems(), int32_t(-2)}) {
        SCOPED_TRACE(malo);
        std::vector<uint8_t> d = datos;
        std::memcpy(&d[cuenta + 4], &malo, 4);
        auto r2 = Lector(d);
        EXPECT_EQ(mundo.SerializaPartida(0, r2.get()), 1);
    }
}
