// The flame-thrower's flame, the smoke column, the campfire and the moving sprite: what each does
// on its messages and ticks, the graphics they build in a scene, and their saved blocks.
#include "Juego/Comportamientos/ComporColumnaHumo.h"
#include "Juego/Comportamientos/ComporFogata.h"
#include "Juego/Comportamientos/ComporLlama.h"
#include "Juego/Comportamientos/ComporSpriteConRuta.h"

#include "../Efectos/MundoEfectos.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Keeps the impacts it is told: source and template kind.
class BlancoLlama : public Bicho {
public:
    explicit BlancoLlama(const char* n) : Bicho(n) {}
    // The message arrives as a pointer packed in an integer, so any other event or a null
    // parameter is dropped before the cast. A hit without a template is kept as -1, which keeps
    // both lists the same length and lets one index read source and kind of the same hit.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (evento != MSG_IMPACTO || !parametro) return;
        const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
        fuentes.push_back(m->tirador);
        plantillas.push_back(m->plantilla ? m->plantilla->datos.tipo : -1);
    }
    std::vector<Bicho*> fuentes;
    std::vector<int32_t> plantillas;
};

// Saves through Serializa(1) into memory and returns the bytes, so that two components can be
// compared byte for byte. The check is an EXPECT because an ASSERT cannot be used in a function
// that returns a value.
std::vector<uint8_t> GrabaCompor(Compor& c) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

intptr_t Param(Bicho* b) { return reinterpret_cast<intptr_t>(b); }

// A floor from 0 to 200 in x and y with a block 80 high from 120 to 140 in x, 150 to 200 in y.
class FuegoLlama : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Vertices 6 and 7 lie on the line y = 150, so the long strip shares one edge with each of
        // the three pieces behind it. Only the middle piece, 6 7 8 5, is raised.
        tabla = CargaFuenteSector("V 0 0\nV 200 0\nV 200 150\nV 0 150\nV 0 200\nV 120 200\nV 120 150\nV 140 150\n"
                                  "V 140 200\nV 200 200\n"
                                  "POLIGONO 0 1 2 7 6 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 3 6 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 6 7 8 5 ALTURA 80 FLAGS TRANSITABLE\n"
                                  "POLIGONO 7 2 9 8 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        // The previous world is kept because g_Mundo is global; TearDown puts it back so that
        // later tests do not see this fixture's world.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&portador, &blanco, &llama});
    }
    void TearDown() override {
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Writes position and polygon directly, without a move through the world. The height stays 10
    // even over the raised block, whose floor is at 80. A failed ASSERT here ends only this
    // helper, not the test that called it.
    void Coloca(Bicho& b, float x, float y) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 10;
        b.poligono = tabla->GetSector(0)->FindPoligono(x, y);
        ASSERT_NE(b.poligono, nullptr);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    BlancoLlama portador{"PORTADOR"}, blanco{"BLANCO"}, llama{"LLAMA"};
};

} // namespace

TEST_F(FuegoLlama, QuemaLoQueTocaSiElPortadorLoAlcanza) {
    ComporLlama c;
    // The carrier is given by name and becomes a pointer inside Init, so it has to be registered
    // in the world first, as SetUp does.
    ASSERT_EQ(c.Init(Nodo("[ .LANZALLAMAS_DUENO PORTADOR ]")), 0);
    ASSERT_EQ(c.origen, &portador);
    ASSERT_EQ(c.SetBicho(&llama), 0);
    EXPECT_EQ(llama.tipo, uint32_t(TPB_LLAMA));
    Coloca(portador, 10, 50);

    c.Mensaje(MSG_TOCADO, Param(&portador));
    EXPECT_TRUE(portador.fuentes.empty()) << "the carrier is never burnt by its own flame";

    // The line from the carrier at (10, 50) to (130, 180) passes y = 150 at about x = 102 and
    // meets x = 120 at about y = 169. There the block stands 80 high against bodies at height 10,
    // so the flame does not reach.
    Coloca(blanco, 130, 180); // against the block's side
    c.Mensaje(MSG_TOCADO, Param(&blanco));
    EXPECT_TRUE(blanco.fuentes.empty());

    // Both ends now have y below 150, so the whole line stays inside the flat front strip and
    // nothing stands between carrier and target.
    Coloca(blanco, 100, 20);
    c.Mensaje(MSG_TOCADO, Param(&blanco));
    ASSERT_EQ(blanco.fuentes.size(), 1u);
    // The hit is charged to the carrier, not to the flame's own bicho, although it was the flame
    // that received the touch.
    EXPECT_EQ(blanco.fuentes[0], &portador);
    EXPECT_EQ(blanco.plantillas[0], GetFilaPlantillaOrden(ComporLlama::kPlantillaFuego).tipo);

    // Without a carrier nothing burns.
    ComporLlama sola;
    // An unknown name is no error for Init, it only leaves the flame without a carrier. The count
    // below stays at the 1 left by the earlier hit.
    ASSERT_EQ(sola.Init(Nodo("[ .LANZALLAMAS_DUENO NADIE ]")), 0);
    sola.Mensaje(MSG_TOCADO, Param(&blanco));
    EXPECT_EQ(blanco.fuentes.size(), 1u);
}

TEST_F(FuegoLlama, ElBloqueGuardaAlPortador) {
    ComporLlama c;
    ASSERT_EQ(c.Init(Nodo("[ .LANZALLAMAS_DUENO PORTADOR ]")), 0);
    ASSERT_EQ(c.SetBicho(&llama), 0);
    auto bytes = GrabaCompor(c);
    ComporLlama d;
    auto r = Lector(bytes);
    // Carrier and flame are asserted as the same objects as before the save, so loading has to
    // find them again in the registered world.
    ASSERT_EQ(d.Serializa(0, r.get()), 0);
    EXPECT_EQ(d.origen, &portador);
    EXPECT_EQ(d.GetBicho(), &llama);
    EXPECT_EQ(GrabaCompor(d), bytes);
    // One missing byte is enough to fail the load, and a failed load must leave neither an active
    // component nor a carrier behind.
    bytes.pop_back();
    ComporLlama e;
    auto r2 = Lector(bytes);
    EXPECT_EQ(e.Serializa(0, r2.get()), 1);
    EXPECT_FALSE(e.IsActivo());
    EXPECT_EQ(e.origen, nullptr);
}

namespace {

class FuegoEscena : public MundoEfectos {
protected:
    void SetUp() override {
        MundoEfectos::SetUp();
        ASSERT_EQ(parser.Init(), 0);
        dueno.escenario = 0;
        // The campfire test measures its flames from this position, and the sprite test expects x
        // = 50 until the sprite starts, so changing these numbers changes the values expected
        // there.
        dueno.pos[0] = 50, dueno.pos[1] = 60, dueno.pos[2] = 5;
        RegistraBichos(mundo, {&dueno, &pasajero, &otro});
    }
    void TearDown() override {
        VaciaBichos(mundo);
        // Documents are released while the parser that made them is still up, and the parser goes
        // before the base fixture.
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        parser.Free();
        MundoEfectos::TearDown();
    }
    // The returned root belongs to its document, so the document is kept in the list until
    // TearDown and the node stays valid for the whole test. A text that does not parse gives null.
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = parser.ParseTexto(texto, nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }

    ParserMsb parser;
    std::vector<DocumentoMsb*> documentos;
    Bicho dueno{"DUENO"}, pasajero{"PASAJERO"}, otro{"OTRO"};
};

} // namespace

TEST_F(FuegoEscena, ColumnaDeHumoImagenYRitmo) {
    // The script counts sizes from 1 and the field from 0: .TAMANO 2 is stored as 1. A missing,
    // zero, negative or too large size falls back to 6, the plain "Smoke" picture.
    struct Caso {
        const char* texto;
        int32_t tamano;
        const char* imagen;
    } casos[] = {
        {"[ ]", 6, "Smoke"},
        {"[ .TAMANO 1 ]", 0, "Smoke10"},
        {"[ .TAMANO 2 ]", 1, "Smoke15"},
        {"[ .TAMANO 6 ]", 5, "Smoke35"},
        {"[ .TAMANO 9 ]", 6, "Smoke"},
        {"[ .TAMANO 0 ]", 6, "Smoke"},
        {"[ .TAMANO -3 ]", 6, "Smoke"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ComporColumnaHumo h;
        ASSERT_EQ(h.Init(Nodo(c.texto)), 0);
        EXPECT_EQ(h.tamano, c.tamano);
        EXPECT_STREQ(ComporColumnaHumo::GetImagenTamano(h.tamano), c.imagen);
        EXPECT_EQ(h.duracion, 40);
        EXPECT_EQ(h.radio, 15);
    }

    // Ten particles over forty ticks: one every fourth tick, once the scenario is shown.
    ComporColumnaHumo h;
    ASSERT_EQ(h.Init(Nodo("[ .POSICION ( 1 2 3 ) .CANTIDAD 10 .DURACION 40 .RADIO 9 .OSCURO 1 ]")), 0);
    ASSERT_EQ(h.SetBicho(&dueno), 0);
    EXPECT_EQ(dueno.tipo, uint32_t(TPB_COLUMNAHUMO));
    h.PostInit();
    ASSERT_NE(h.cuerpo.efecto, nullptr);
    EXPECT_EQ(Objetos(0, 0), 1);
    EXPECT_EQ(h.cuerpo.efecto->descriptor.radioDisco, 9);
    EXPECT_EQ(h.cuerpo.efecto->descriptor.p.vida, 40);
    EXPECT_NE(h.cuerpo.efecto->flags & GEObjetoMultiCanal::FLAG_MODO_HUMO, 0);
    // The smoke stands at its own .POSICION, x = 1, and not at its owner's x = 50.
    EXPECT_FLOAT_EQ(h.cuerpo.objeto.GetObjeto()->posicion.x, 1.0f);
    h.Update();
    EXPECT_FLOAT_EQ(h.acumulador, 0.25f) << "nothing moves while the scenario is not shown";
    mundo.escenariosMostrados[0] = 1;
    // Ten particles in forty ticks make 0.25 a tick. From 0.25 the sum reaches a whole particle at
    // the fourth shown tick and again at the eighth. porTick holds the number for that tick alone,
    // not a running total.
    std::vector<int32_t> emitidas;
    for (int t = 0; t < 8; t++) {
        h.Update();
        emitidas.push_back(h.cuerpo.efecto->descriptor.porTick);
    }
    EXPECT_EQ(emitidas, (std::vector<int32_t>{0, 0, 0, 1, 0, 0, 0, 1}));

    // The block brings back the values and the smoke is built again after the load.
    auto bytes = GrabaCompor(h);
    EXPECT_EQ(bytes.size(), GrabaCompor(h).size());
    ComporColumnaHumo copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0);
    EXPECT_EQ(copia.cantidad, 10);
    EXPECT_EQ(copia.radio, 9);
    EXPECT_EQ(GrabaCompor(copia), bytes);
    copia.PostCargaPartida();
    ASSERT_NE(copia.cuerpo.efecto, nullptr);
    // The original and the restored column each have an object in the same scene; releasing the
    // first must take away only its own, from 2 to 1.
    EXPECT_EQ(Objetos(0, 0), 2);
    h.Libera();
    EXPECT_EQ(Objetos(0, 0), 1);

    // A size index out of the table is a damaged block.
    bytes[bytes.size() - 40 + 8] = 7;
    ComporColumnaHumo mala;
    auto r2 = Lector(bytes);
    EXPECT_EQ(mala.Serializa(0, r2.get()), 1);
    EXPECT_FALSE(mala.IsActivo());
}

TEST_F(FuegoEscena, ColumnaSinParticulasNoConstruyeNada) {
    // A duration of 0 would make the particles per tick a division by zero, hence the check below
    // that the accumulator stays finite.
    const char* const textos[] = {"[ .CANTIDAD 0 ]", "[ .CANTIDAD -4 ]", "[ .CANTIDAD 5 .DURACION 0 ]",
                                  "[ .CANTIDAD 5 .TAMANO 3 ]"}; // no "Smoke20" in the library
    mundo.escenariosMostrados[0] = 1;
    for (const char* t : textos) {
        SCOPED_TRACE(t);
        ComporColumnaHumo h;
        ASSERT_EQ(h.Init(Nodo(t)), 0);
        ASSERT_EQ(h.SetBicho(&dueno), 0);
        h.PostInit();
        h.Update();
        EXPECT_TRUE(std::isfinite(h.acumulador));
        // An effect may or may not exist in these cases; what matters is that an existing one
        // emits nothing.
        if (h.cuerpo.efecto) {
            EXPECT_EQ(h.cuerpo.efecto->descriptor.porTick, 0);
        }
    }
    // Third scenario: no scene at all.
    ComporColumnaHumo h;
    ASSERT_EQ(h.Init(Nodo("[ .CANTIDAD 5 ]")), 0);
    otro.escenario = 2;
    ASSERT_EQ(h.SetBicho(&otro), 0);
    h.PostInit();
    EXPECT_EQ(h.cuerpo.efecto, nullptr);
}

TEST_F(FuegoEscena, FogataCuatroLlamasEnUnObjeto) {
    {
        ComporFogata f;
        // A campfire needs no description node: null is accepted and leaves it usable.
        ASSERT_EQ(f.Init(nullptr), 0);
        ASSERT_EQ(f.SetBicho(&dueno), 0);
        EXPECT_EQ(dueno.tipo, uint32_t(TPB_FOGATA));
        f.PostInit();
        // The four flames share a single scene object, so the count is 1 and not 4.
        EXPECT_EQ(Objetos(0, 0), 1);
        ASSERT_NE(f.objeto, nullptr);
        EXPECT_FLOAT_EQ(f.objeto->posicion.y, 60.0f);
        for (auto& l : f.llamas) {
            ASSERT_NE(l, nullptr);
            EXPECT_NE(l->flags & GEObjetoMultiCanal::FLAG_CORRIENDO, 0);
        }
        // Each flame has its own offset from the owner at (50, 60): flame 1 lies at x = 53.4 and
        // flame 3 at y = 54.9.
        EXPECT_FLOAT_EQ(f.llamas[1]->descriptores[0].posicion.x, 50.0f + 3.4f);
        EXPECT_FLOAT_EQ(f.llamas[3]->descriptores[0].posicion.y, 60.0f - 5.1f);
        mundo.escenariosMostrados[0] = 1;
        for (int t = 0; t < 5; t++) f.Update();
        EXPECT_TRUE(f.llamas[0]->HayVivas());

        auto bytes = GrabaCompor(f);
        ComporFogata copia;
        auto r = Lector(bytes);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0);
        EXPECT_EQ(copia.objeto, nullptr) << "the graphics come after the load";
        EXPECT_EQ(GrabaCompor(copia), bytes);
        copia.PostCargaPartida();
        EXPECT_EQ(Objetos(0, 0), 2);
        EXPECT_FLOAT_EQ(copia.llamas[0]->descriptores[0].posicion.x, 50.0f + 5.2f);
        bytes.pop_back();
        ComporFogata corta;
        auto r2 = Lector(bytes);
        EXPECT_EQ(corta.Serializa(0, r2.get()), 1);
        EXPECT_FALSE(corta.IsActivo());
    }
    // The inner block ends the lives of the original and the copy before this count, so it checks
    // what their destructors leave in the scene.
    EXPECT_EQ(Objetos(0, 0), 0) << "both campfires took their objects away";
}

TEST_F(FuegoEscena, SpriteConRutaLlegaAlFinal) {
    // Route of 10 units along x; the step is the speed along it.
    struct Caso {
        // A step is taken while it brings the sprite nearer to the end, otherwise the sprite is
        // put on the end. A step of 25 would leave it 15 away instead of 10, so it lands on 10 at
        // once. A step of 15 leaves it 5 away and is taken, past the end, and the next tick brings
        // it back to 10.
        float velocidad;
        std::vector<float> x; // after each tick
    } casos[] = {
        {25.0f, {10.0f, 10.0f}},
        {15.0f, {15.0f, 10.0f, 10.0f}},
        {3.0f, {3.0f, 6.0f, 9.0f, 10.0f}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.velocidad);
        ComporSpriteConRuta s;
        char texto[200];
        std::snprintf(texto, sizeof texto, "[ .FLI_EVENTO ABRIR .POSINI ( 0 0 0 ) .POSEND ( 10 0 0 ) .VELOCIDAD %g ]",
                      c.velocidad);
        ASSERT_EQ(s.Init(Nodo(texto)), 0);
        ASSERT_EQ(s.SetBicho(&dueno), 0);
        s.PostInit();
        EXPECT_EQ(dueno.tipo, uint32_t(TPB_SPRITE_CON_RUTA));
        s.Update();
        EXPECT_EQ(dueno.pos[0], 50.0f) << "still until started";
        s.Mensaje(MSG_EVENTO_MISION, IdCuatroLetras("OTRO"));
        EXPECT_EQ(s.moviendo, 0);
        // Events are compared by four letters, so ABRI matches the .FLI_EVENTO ABRIR of the
        // description. Starting also puts the sprite on .POSINI, which is why x jumps from 50 to
        // 0.
        s.Mensaje(MSG_EVENTO_MISION, IdCuatroLetras("ABRI"));
        EXPECT_EQ(s.moviendo, 1);
        EXPECT_EQ(dueno.pos[0], 0.0f);
        // The rider is moved by the sprite's own displacement and keeps its distance: 3 ahead at
        // the start, 18 when the sprite is at 15, and 13 once it is back at 10.
        s.transportados = {&pasajero};
        pasajero.pos[0] = 3.0f;
        for (size_t i = 0; i < c.x.size(); i++) {
            // A move is a direct placement: it drops a pending move of the sprite and of its rider.
            dueno.teleportPendiente = pasajero.teleportPendiente = 1;
            s.Update();
            EXPECT_FLOAT_EQ(dueno.pos[0], c.x[i]) << "tick " << i;
            EXPECT_FLOAT_EQ(pasajero.pos[0], 3.0f + c.x[i]) << "the rider goes along";
            // The last tick is left out, since by then the sprite may already be at rest and has
            // no move to make.
            if (i + 1 < c.x.size()) {
                EXPECT_EQ(dueno.teleportPendiente, 0) << "tick " << i;
                EXPECT_EQ(pasajero.teleportPendiente, 0) << "tick " << i;
            }
        }
        dueno.teleportPendiente = pasajero.teleportPendiente = 0;
        EXPECT_EQ(s.moviendo, 0);
        // The owner is shared by all the cases, and the next one again expects it to stay at 50
        // until started.
        dueno.pos[0] = 50.0f;
    }
}

TEST_F(FuegoEscena, SpriteSinRutaSeQuedaYGuardaSuBloque) {
    ComporSpriteConRuta s;
    ASSERT_EQ(s.Init(Nodo("[ .CON_RUTA 0 .POSEND ( 10 0 0 ) .VELOCIDAD 3 .ALTURA 4 "
                          ".VERTICES ( ( 0 0 ) ( 5 0 ) ( 5 5 ) ) .ANI NOHAY ]")),
              0);
    EXPECT_EQ(s.fin[0], 0.0f) << "the route keys need a route";
    // Each vertex is stored as two loose numbers, so three vertices give six entries.
    EXPECT_EQ(s.vertices.size(), 6u);
    ASSERT_EQ(s.SetBicho(&dueno), 0);
    s.Mensaje(MSG_ENCENDER, 0);
    EXPECT_EQ(s.moviendo, 0);
    EXPECT_EQ(dueno.pos[0], 50.0f);
    // Joining a category is queued, so the queues have to be applied before the sprite shows among
    // the members.
    mundo.AplicaColas();
    EXPECT_TRUE(mundo.categorias[6].miembros.Contiene(&dueno)) << "started sprites tick with the world";

    // Two riders in a set order show that the load brings back the same bichos and keeps their
    // sequence.
    s.transportados = {&pasajero, &otro};
    auto bytes = GrabaCompor(s);
    ComporSpriteConRuta copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0);
    EXPECT_EQ(copia.transportados, (std::vector<Bicho*>{&pasajero, &otro}));
    EXPECT_EQ(copia.vertices, s.vertices);
    EXPECT_STREQ(copia.animacion, "NOHAY");
    EXPECT_EQ(GrabaCompor(copia), bytes);

    // A cut block, or a vertex count past the limit, fails and leaves it inactive.
    auto corto = bytes;
    corto.pop_back();
    ComporSpriteConRuta e;
    auto r2 = Lector(corto);
    EXPECT_EQ(e.Serializa(0, r2.get()), 1);
    EXPECT_FALSE(e.IsActivo());
    EXPECT_TRUE(e.transportados.empty());

    ComporSpriteConRuta demasiados;
    std::string texto = "[ .VERTICES ( ";
    // The loop runs through kMaxVertices inclusive and so writes one vertex more than the limit,
    // the smallest list that Init must refuse.
    for (int i = 0; i <= ComporSpriteConRuta::kMaxVertices; i++) texto += "( 1 1 ) ";
    texto += ") ]";
    EXPECT_EQ(demasiados.Init(Nodo(texto.c_str())), 1);
}
