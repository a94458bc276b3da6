// Fences on the demo quay: their line, their area, and the crossings made on the floor under them.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporValla.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/AreaValla.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "comun/MundoPrueba.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <string>

namespace {

// Owns the fences built through Valla and the documents they were parsed from, so a test can drop
// its pointers without freeing them.
class VallasPuerto : public MundoPuerto {
protected:
    void TearDown() override {
        // Fences go first, then their documents, and the base fixture's teardown runs last, so a
        // fence is still released with its source text and the world in place. The list also holds
        // fences whose load failed.
        for (Bicho* b : vallas) {
            b->ReleaseSiCargado();
            delete b;
        }
        for (DocumentoMsb* d : documentos) g_ParserMsb->FreeDocumento(d);
        MundoPuerto::TearDown();
    }
    // A fence entity on the quay from a to b (x, y at height 0); null when it does not load.
    Bicho* Valla(float ax, float ay, float bx, float by, const char* extra = "") {
        char texto[512];
        // The number of fences built so far makes the token unique within a test: VALLA0, then
        // VALLA1. The entity stands at the middle of its line, so (60, 100) to (140, 100) puts it
        // at (100, 100). The extra keys land inside the ComporValla block, after the height.
        std::snprintf(texto, sizeof texto,
                      "[ .TOKEN VALLA%zu .POS [ .ESC PUERTO1 .XYZ ( %g %g 0 ) ] .COMPORTAMIENTO ( ComporValla [ "
                      ".POSINI ( %g %g 0 ) .POSFIN ( %g %g 0 ) .ESC PUERTO1 .ALTURA 20 %s ] ) ]",
                      vallas.size(), (ax + bx) / 2, (ay + by) / 2, ax, ay, bx, by, extra);
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto, nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        auto* b = new Bicho;
        // Listed before loading, so that a fence that fails to load is still freed at teardown and
        // still uses up its number.
        vallas.push_back(b);
        return b->Load(d->GetRaiz()) == 0 ? b : nullptr;
    }
    Sector* Muelle() { return mundo.GetSector(0); }
    // Every crossing of the fence on the quay's sector.
    std::vector<PasoValla> Pasos(const Bicho* valla) {
        std::vector<PasoValla> r;
        Sector* s = Muelle();
        // The global index runs over both polygon groups of the sector, hence the sum of the two
        // counts as its limit.
        for (int32_t k = 0; k < s->GetNumPoligonos1() + s->GetNumPoligonos2(); k++)
            for (const PasoValla& p : s->GetPoligonoGlobal(uint32_t(k))->pasosValla)
                if (p.valla == valla) r.push_back(p);
        return r;
    }

    std::vector<Bicho*> vallas;
    std::vector<DocumentoMsb*> documentos;
};

} // namespace

// Writes the fence, reads it into a second entity and writes that one again. Comparing the two
// byte strings covers the whole record without naming its fields; the separate checks on the copy
// only confirm that the actions and the behaviour came back.
TEST_F(VallasPuerto, LaVallaConSuMamparaGrabaCargaYGrabaIgual) {
    DocumentoMsb* d = g_ParserMsb->ParseTexto(
        "[ .TOKEN VALLA_M .POS [ .ESC PUERTO1 .XYZ ( 100 100 0 ) ] .ZONASELECCION ( Mampara [ ] )"
        " .ACCIONES ( ( Ac_DejarPisadasLogicas [ ] ) ( Ac_DejarPisadasGraficas [ ] ) )"
        " .COMPORTAMIENTO ( ComporValla [ .POSINI ( 60 100 0 ) .POSFIN ( 140 100 0 ) .ESC PUERTO1 ] ) ]",
        nullptr);
    ASSERT_NE(d, nullptr);
    documentos.push_back(d);
    Bicho b;
    ASSERT_EQ(b.Load(d->GetRaiz()), 0);
    // Its footprint actions name their owner, which the load finds in the world.
    RegistraBichos(mundo, {&b});
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(b.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    Bicho copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.acciones.GetNumElementos(), 2);
    ASSERT_NE(copia.GetComportamiento(), nullptr);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    const auto otra = BytesEscritos(w2);
    EXPECT_EQ(otra, bytes);
    copia.ReleaseSiCargado();
    // This entity is a local and is not in the fixture's list, so the test itself takes it out of
    // the world and releases it; otherwise the world would keep a pointer to a dead object.
    QuitaBicho(mundo, &b);
    b.ReleaseSiCargado();
}

TEST_F(VallasPuerto, LaVallaDaSuLineaYEntraEnLaListaDeSuEscenario) {
    Bicho* v = Valla(60, 100, 140, 100);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tipo, 4u);
    LineaValla l;
    // The leading :: is needed: inside the fixture, plain Valla names the helper that builds
    // fences, which hides the volume class.
    ASSERT_NE(::Valla::leeLinea, nullptr);
    ASSERT_TRUE(::Valla::leeLinea(v, l));
    EXPECT_FLOAT_EQ(l.p1[0], 60);
    EXPECT_FLOAT_EQ(l.p2[0], 140);
    EXPECT_FLOAT_EQ(l.altura, 20);
    bool enLista = false;
    for (IteradorLista<Bicho*> it(mundo.GetEscenario(0)->vallas); !it.IsFin(); it.Next()) enLista |= it.Get() == v;
    EXPECT_TRUE(enLista);

    // A fence off the floor has no polygon and fails.
    EXPECT_EQ(Valla(5000, 5000, 5100, 5000), nullptr);
}

TEST_F(VallasPuerto, CadaLadoPermitidoDaUnPasoSobreElSuelo) {
    struct Caso {
        const char* lados;
        size_t pasos;
    };
    // Both directions are open by default and give two crossings. Setting either key to 0 takes
    // one away, and closing both leaves a valid fence with none, which still returns 0.
    const Caso casos[] = {
        {"", 2},
        {".HACIADERECHA 0", 1},
        {".HACIAIZQUIERDA 0", 1},
        {".HACIADERECHA 0 .HACIAIZQUIERDA 0", 0},
    };
    // The four fences share one line and stay alive until teardown. The counts do not mix because
    // Pasos keeps only the crossings that name the given fence.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lados);
        Bicho* v = Valla(60, 100, 140, 100, c.lados);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(mundo.CreaPasosValla(v), 0);
        const std::vector<PasoValla> pasos = Pasos(v);
        ASSERT_EQ(pasos.size(), c.pasos);
        for (const PasoValla& p : pasos) {
            // 22.14 before the line, landing beyond it on the quay's floor.
            EXPECT_NEAR(std::abs(p.acceso[1] - 100), 22.14f, 1e-3);
            // The line is y = 100, so a negative product means that the two points lie on opposite
            // sides: an access at 77.86 gives -22.14, and the landing must then have y above 100.
            EXPECT_LT((p.acceso[1] - 100) * (p.llegada[1] - 100), 0);
            EXPECT_FLOAT_EQ(p.llegada[2], 0);
            EXPECT_EQ(p.poligonoLlegada, Muelle()->FindPoligono(p.llegada[0], p.llegada[1]));
        }
    }
    // Not a fence: refused.
    Bicho otro;
    EXPECT_EQ(mundo.CreaPasosValla(&otro), 1);
}

TEST_F(VallasPuerto, SaltarDesdeElEscalonCaeAlMuelleYSubirLlegaArriba) {
    // Along the foot of the 40-high step: one side drops to the quay, the other lands on the step.
    Bicho* v = Valla(200, 50, 200, 150);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(mundo.CreaPasosValla(v), 0);
    const std::vector<PasoValla> pasos = Pasos(v);
    ASSERT_EQ(pasos.size(), 2u);
    for (const PasoValla& p : pasos) {
        // The fence runs along x = 200 with the step on the greater x, so the access point alone
        // tells the two crossings apart: from above 200 it goes from height 40 to 0, from below it
        // goes from 0 to 40.
        const bool desdeEscalon = p.acceso[0] > 200;
        SCOPED_TRACE(desdeEscalon);
        EXPECT_FLOAT_EQ(p.acceso[2], desdeEscalon ? 40 : 0);
        EXPECT_FLOAT_EQ(p.llegada[2], desdeEscalon ? 0 : 40);
        EXPECT_EQ(desdeEscalon, p.llegada[0] < 200);
        // The count is 1 in both directions, for the way up as well as for the way down.
        EXPECT_EQ(p.caidas, 1);
    }
}

TEST_F(VallasPuerto, UnaSondaFueraDelMapaTerminaLaBusqueda) {
    // The landing search's first probe leaves the platform at its far edge.
    Bicho* v = Valla(378.44f, 150, 378.44f, 50, ".HACIAIZQUIERDA 0");
    ASSERT_NE(v, nullptr);
    // Leaving the map during the search is not an error for the caller, so the result is still 0.
    // The loop below accepts a fence with no crossings; what it rules out is a stored crossing
    // without a landing polygon.
    EXPECT_EQ(mundo.CreaPasosValla(v), 0);
    for (const PasoValla& p : Pasos(v)) EXPECT_NE(p.poligonoLlegada, nullptr);
}

TEST_F(VallasPuerto, PrepararElMapaOtraVezNoDuplicaLosPasos) {
    Bicho* v = Valla(60, 100, 140, 100);
    ASSERT_NE(v, nullptr);
    // Run twice on purpose: if the second pass added to the first one's crossings, the count would
    // be four instead of two.
    ASSERT_EQ(mundo.CreaPasosVallas(), 0);
    ASSERT_EQ(mundo.CreaPasosVallas(), 0);
    EXPECT_EQ(Pasos(v).size(), 2u);
}

TEST_F(VallasPuerto, ElAreaDeLaVallaSeGuardaYVuelve) {
    Bicho* v = Valla(60, 100, 140, 100);
    ASSERT_NE(v, nullptr);
    // The demo map may already have areas, so the test compares against the count before the call
    // and takes the last entry as the new one.
    const size_t antes = mundo.areas.size();
    mundo.CreaAreasVallas();
    ASSERT_EQ(mundo.areas.size(), antes + 1);
    Area* a = mundo.areas.back();
    EXPECT_EQ(std::string(RegistroAreas::GetNombreDe(a)), "Valla");
    EXPECT_EQ(a->tipo, AreaValla::kTipo);
    EXPECT_TRUE(a->flags & AreaValla::kFlagValla);
    // Finding the prefix at position 0 means "starts with"; the rest of the name is left open.
    EXPECT_EQ(std::string(a->nombre).rfind("VALLA", 0), 0u);
    ASSERT_NE(a->volumen, nullptr);
    EXPECT_EQ(mundo.FindArea(a->nombre), a);
    // A carried fence gets no area.
    Bicho* llevada = Valla(60, 150, 140, 150);
    ASSERT_NE(llevada, nullptr);
    llevada->portador = v;
    mundo.CreaAreasVallas();
    // Areas whose volume is of another class, or null, drop out at the cast, leaving only the
    // fence areas to be compared with the carried one.
    for (Area* o : mundo.areas)
        if (auto* vol = dynamic_cast<::Valla*>(o->volumen)) {
            EXPECT_NE(vol->entidad, llevada);
        }
    // Teardown deletes the fences in the order they were built, so v goes first. Without this
    // reset the second fence would be released while still pointing at a deleted carrier.
    llevada->portador = nullptr;
}

TEST_F(MundoPuerto, CadaFachadaTieneSuAreaYVuelveDeLaPartida) {
    // Gathers the facade areas in the order of the world's area list. The index comparisons below
    // rely on that order matching the world's facade list, both before saving and after loading.
    auto fachadas = [&]() {
        std::vector<AreaFachada*> r;
        for (Area* a : mundo.areas)
            if (auto* f = dynamic_cast<AreaFachada*>(a)) r.push_back(f);
        return r;
    };
    std::vector<AreaFachada*> antes = fachadas();
    ASSERT_EQ(antes.size(), mundo.fachadas.size());
    ASSERT_GE(antes.size(), 2u);
    // Names are kept as strings, so the check after loading never reads the area objects gathered
    // before it.
    std::vector<std::string> nombres;
    for (size_t i = 0; i < antes.size(); i++) {
        EXPECT_EQ(antes[i]->GetDesc(), mundo.fachadas[i]);
        nombres.push_back(antes[i]->nombre);
        EXPECT_EQ(mundo.FindArea(antes[i]->nombre), antes[i]);
    }
    // Successive names of one prefix.
    int primero = -1, segundo = -1;
    // The first number is read rather than assumed; the test only requires the second to be one
    // higher, such as 7 and then 8.
    ASSERT_EQ(std::sscanf(nombres[0].c_str(), "Fachada%d", &primero), 1);
    ASSERT_EQ(std::sscanf(nombres[1].c_str(), "Fachada%d", &segundo), 1);
    EXPECT_EQ(segundo, primero + 1);

    StreamGrabacionEscritura w(4096, 4096);
    ASSERT_EQ(mundo.SerializaPartida(1, &w), 0) << w.GetError();
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
    std::vector<AreaFachada*> despues = fachadas();
    ASSERT_EQ(despues.size(), nombres.size());
    for (size_t i = 0; i < despues.size(); i++) {
        EXPECT_EQ(nombres[i], despues[i]->nombre);
        EXPECT_EQ(despues[i]->GetDesc(), mundo.fachadas[i]);
    }
}

TEST_F(VallasPuerto, ElAreaDeLaVallaApuntaUnaVezACadaUnoQueLaToca) {
    Bicho* v = Valla(60, 100, 140, 100);
    ASSERT_NE(v, nullptr);
    mundo.CreaAreasVallas();
    auto* a = dynamic_cast<AreaValla*>(mundo.areas.back());
    ASSERT_NE(a, nullptr);
    LineaValla l;
    ASSERT_TRUE(a->GetLinea(l));
    EXPECT_FLOAT_EQ(l.altura, 20);
    // These characters are allocated by hand so that one can be destroyed halfway through while
    // the area still lists it.
    auto* uno = new Bicho;
    auto* otro = new Bicho;
    a->AddBicho(uno);
    a->AddBicho(otro);
    a->AddBicho(uno);
    a->AddBicho(nullptr);
    // The repeated and the null additions leave no trace, and the order is that of first contact:
    // uno, otro, uno, null gives uno, otro.
    EXPECT_EQ(a->GetBichos(), (std::vector<Bicho*>{uno, otro}));
    // Closed, it takes no one new.
    auto* tarde = new Bicho;
    a->cerrada = 1;
    a->AddBicho(tarde);
    a->cerrada = 0;
    EXPECT_FALSE(a->TieneBicho(tarde));
    // One gone since is no longer listed, and the area never points at him.
    delete uno;
    EXPECT_EQ(a->GetBichos(), (std::vector<Bicho*>{otro}));
    a->LiberaContactos();
    EXPECT_TRUE(a->GetBichos().empty());
    // Emptying the contacts does not destroy the characters, so the test still deletes the
    // remaining two.
    delete otro;
    delete tarde;
}
