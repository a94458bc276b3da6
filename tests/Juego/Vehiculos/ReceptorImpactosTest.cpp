// Impact receivers: choosing the model, the exact model's counting and destruction, the energy
// model's armour and life, sharing hits among occupants and the saved blocks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// An occupant that records its messages and the points of each hit; a hit of at least its life
// knocks it down.
class OcupanteEco : public Bicho {
public:
    using Bicho::Bicho;
    // Nothing is passed on to the base class and vida is never lowered, so each hit is compared
    // with the full life the test gave. Events other than an impact are recorded with 0 points.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        int32_t puntos = 0;
        if (evento == ReceptorImpactos::kMensajeImpacto) {
            DatosOrden d;
            reinterpret_cast<const AvisoImpacto*>(parametro)->plantilla->Get(d);
            // An order that does not subtract points is recorded as -1, which also knocks the
            // occupant down. With vida 100, a hit of 13 leaves the flag alone; with vida 5, a hit
            // of 50 sets it.
            puntos = d.modoDano == DANO_RESTA ? d.cantidad : -1;
            if (puntos < 0 || puntos >= vida) flagsEstado |= 0x1;
        }
        recibidos.push_back({evento, puntos});
    }
    std::vector<std::pair<int32_t, int32_t>> recibidos;
};

// Passes raw bytes through a write stream and a memory file, so a test can hand the receiver a
// block whose contents were cut or altered while its framing is still written normally. The file
// must be rewound before loading, since saving leaves its position past the block.
std::unique_ptr<StreamGrabacionLectura> LeeBloqueReceptor(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

// Supplies one vehicle with four places, and helpers that build a receiver from text and hit it.
// The vehicle starts with life 15 and no occupants, so a test that needs passengers calls Llena
// first.
class Receptores : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&camion});
        camion.vida = 15;
        camion.habitaculo = &hab;
        hab.cargado = 1;
        hab.numPlazas = 4;
        hab.plazas.resize(4);
        for (auto& o : ocupantes) o.vida = 100;
    }
    // Undoes the links before the members are destroyed. Each place holds a bare pointer to an
    // occupant owned by hab.ocupantes, so those pointers are cleared before the list. The
    // documents go back to the parser before it is freed, and the previous world is restored last
    // but for them.
    void TearDown() override {
        camion.habitaculo = nullptr;
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        parser.Free();
    }
    // Adds the outer brackets, so callers write only the attributes. A text that does not parse,
    // an unknown type or a failed Init all give null, which is why callers assert the result. The
    // document is kept until TearDown instead of being freed here.
    std::unique_ptr<ReceptorImpactos> Crea(const char* tipo, const std::string& texto) {
        DocumentoMsb* d = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        auto r = CreaReceptorImpactos(tipo);
        if (!r || r->Init(d->GetRaiz()) != 0) return nullptr;
        r->SetValor(&camion);
        return r;
    }
    // n occupants, the first driving.
    void Llena(int n) {
        // Valid for n from 1 to 4, the size of both arrays. The place takes its bare pointer
        // before the occupant is moved into the list, because o is empty after the move.
        for (int i = 0; i < n; i++) {
            auto o = std::make_unique<OcupanteHabitaculo>();
            o->bicho = &ocupantes[i], o->numPlaza = i, o->plaza = &hab.plazas[size_t(i)];
            hab.plazas[size_t(i)].ocupada = 1;
            hab.plazas[size_t(i)].ocupante = o.get();
            hab.ocupantes.push_back(std::move(o));
        }
        hab.plazas[0].conduciendo = 1;
    }
    // The notice and its order live on this stack frame, so a receiver may use them only during
    // the call.
    void Golpe(ReceptorImpactos& r, int32_t tipo, int32_t argumento = 0) {
        PlantillaOrden p;
        p.SetConArg(tipo, argumento);
        AvisoImpacto a;
        a.plantilla = &p;
        r.RecibeImpacto(&a);
    }
    void GolpePuntos(ReceptorImpactos& r, int32_t puntos) {
        PlantillaOrden p;
        p.Set(16); // points
        p.SetParametro(puntos);
        AvisoImpacto a;
        a.plantilla = &p;
        r.RecibeImpacto(&a);
    }

    ParserMsb parser;
    std::vector<DocumentoMsb*> documentos;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho camion{"CAMION1"};
    OcupanteEco ocupantes[4] = {OcupanteEco{"O0"}, OcupanteEco{"O1"}, OcupanteEco{"O2"}, OcupanteEco{"O3"}};
    Habitaculo hab;
};

} // namespace

TEST_F(Receptores, ModeloPorSuNombreExacto) {
    EXPECT_EQ(CreaReceptorImpactos("ENERGIA")->modelo, ReceptorImpactos::MODELO_ENERGIA);
    EXPECT_NE(dynamic_cast<ReceptorImpacto2*>(CreaReceptorImpactos("ENERGIA").get()), nullptr);
    EXPECT_NE(dynamic_cast<ReceptorImpacto*>(CreaReceptorImpactos("EXACTO").get()), nullptr);
    // Wrong case, an empty name, a wrong last letter and a trailing space must all be refused, so
    // the name is matched whole.
    for (const char* t : {"energia", "", "EXACTA", "ENERGIA "}) EXPECT_EQ(CreaReceptorImpactos(t), nullptr) << t;
    EXPECT_EQ(CreaReceptorImpactos(nullptr), nullptr);
    // The cast selects the overload that takes a model number, the one used when restoring blocks;
    // 3 is not a known model.
    EXPECT_EQ(CreaReceptorImpactos(int32_t(3)), nullptr);
    auto r = Crea("EXACTO", "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->modelo, ReceptorImpactos::MODELO_EXACTO);
    EXPECT_EQ(r->valido, 1);
}

// Hits of kind 1 go to PISTOLA and those of kind 4 to RIFLE. Two pistol hits bring the count to 2
// of 3 and leave the vehicle's life at 15; the third reaches the limit and sets the life to 0.
TEST_F(Receptores, ExactoLaTerceraPistolaDestruyeYMataALosOcupantes) {
    Llena(2);
    auto r = Crea("EXACTO", ".CONFIGURACION ( ( PISTOLA 3 ) ( RIFLE 1 ) ( PISTOLA 1 ) )");
    ASSERT_TRUE(r);
    auto* e = static_cast<ReceptorImpacto*>(r.get());
    ASSERT_EQ(e->limites.size(), 3u);
    Golpe(*r, 1);
    Golpe(*r, 1);
    EXPECT_FALSE(r->IsDestruido());
    EXPECT_EQ(camion.vida, 15);
    EXPECT_EQ(e->limites[0].cuenta, 2);
    EXPECT_EQ(e->limites[2].cuenta, 0); // only the first entry of a kind counts
    EXPECT_TRUE(ocupantes[0].recibidos.empty());
    Golpe(*r, 1);
    EXPECT_TRUE(r->IsDestruido());
    EXPECT_EQ(camion.vida, 0);
    for (int i = 0; i < 2; i++) {
        // Destruction sends each occupant event 37 first and then an impact that is not a points
        // order, hence the -1. The comparison fixes both the order and the absence of further
        // messages.
        const std::vector<std::pair<int32_t, int32_t>> esperado = {{37, 0}, {5, -1}};
        EXPECT_EQ(ocupantes[i].recibidos, esperado) << i;
    }
    Golpe(*r, 4); // nothing once destroyed
    EXPECT_EQ(e->limites[1].cuenta, 0);
}

TEST_F(Receptores, ExactoLimitesCeroYNegativo) {
    // A limit of 0 is met by the first hit, while -1 is still not met after fifty. An entry of
    // another kind, or no configuration at all, never counts these rifle hits.
    struct Caso {
        const char* config;
        int golpes;
        bool destruido;
    } casos[] = {
        {".CONFIGURACION ( ( RIFLE 0 ) )", 1, true},
        {".CONFIGURACION ( ( RIFLE -1 ) )", 50, false},
        {".CONFIGURACION ( ( NADA 1 ) )", 5, false},
        {"", 5, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.config);
        auto r = Crea("EXACTO", c.config);
        ASSERT_TRUE(r);
        // Each case has its own receiver, so counts start from zero although the vehicle is
        // shared.
        for (int i = 0; i < c.golpes; i++) Golpe(*r, 4);
        EXPECT_EQ(r->IsDestruido(), c.destruido);
    }
}

TEST_F(Receptores, ExplosionLejanaContraVehiculoPesado) {
    auto r = Crea("EXACTO", ".DIST_A_LA_QUE_LAS_EXPLOSIONES_ME_HACEN_DANIO 50 "
                            ".CONFIGURACION ( ( EXPLOSION_GRANADA 1 ) )");
    ASSERT_TRUE(r);
    camion.tipoColision = 2;
    // Without a collision volume every matching explosion counts; another explosion kind does not.
    Golpe(*r, 8, 3);
    EXPECT_FALSE(r->IsDestruido());
    // The kind 8 alone does not pick the entry: argument 4 matches EXPLOSION_GRANADA and argument
    // 3 does not. The earlier blast therefore left the count at 0, and this one reaches the limit
    // of 1.
    Golpe(*r, 8, 4);
    EXPECT_TRUE(r->IsDestruido());
}

// A blast inside the vehicle, 15 from the edge of its body with a reach of 1: it counts only when
// the impact polygon finds the vehicle there, whatever the distance.
TEST_F(Receptores, ExplosionSobreElPropioVehiculoCuentaSiempre) {
    ColisionCilindro cuerpo;
    cuerpo.Set(20, 10);
    PoligonoSuelo suelo, otro;
    suelo.flags |= PoligonoSuelo::kConOcupantes;
    Ocupante o;
    o.SetBicho(&camion);
    suelo.ocupantes.push_back(o);
    camion.tipoColision = 2;
    camion.volumen = &cuerpo;
    camion.poligono = &suelo;
    camion.escenario = -1;
    camion.pos[0] = 150, camion.pos[1] = 50;
    // Tries no polygon, one that does not list the vehicle and the one that does. The cast gives
    // the braced list a single element type.
    for (PoligonoSuelo* p : {static_cast<PoligonoSuelo*>(nullptr), &otro, &suelo}) {
        auto r = Crea("EXACTO", ".DIST_A_LA_QUE_LAS_EXPLOSIONES_ME_HACEN_DANIO 1 "
                                ".CONFIGURACION ( ( EXPLOSION_GRANADA 2 ) )");
        ASSERT_TRUE(r);
        PlantillaOrden granada;
        granada.SetConArg(8, 4);
        AvisoImpacto a;
        a.plantilla = &granada;
        // The blast is 5 from the centre at 150, so it lies 20 - 5 = 15 from the edge, well beyond
        // the reach of 1.
        a.pos[0] = 155, a.pos[1] = 50;
        a.poligono = p;
        r->RecibeImpacto(&a);
        // The limit is 2, so both blasts must count for the vehicle to be destroyed.
        r->RecibeImpacto(&a);
        EXPECT_EQ(r->IsDestruido(), p == &suelo);
    }
    // The volume and polygon are locals of this test, while the vehicle lives on into TearDown, so
    // it must not keep pointing at them.
    camion.volumen = nullptr;
    camion.poligono = nullptr;
}

// Armour is taken off each points hit before life: 10 - 10 = 0 leaves 15, and 30 - 10 = 20 gives
// 15 - 20 = -5. Life is not clamped at zero, unlike in the exact model, which sets it to 0.
TEST_F(Receptores, EnergiaBlindajeYVida) {
    Llena(1);
    auto r = Crea("ENERGIA", ".BLINDAJE 10");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->modelo, ReceptorImpactos::MODELO_ENERGIA);
    GolpePuntos(*r, 10);
    EXPECT_EQ(camion.vida, 15);
    EXPECT_FALSE(r->IsDestruido());
    Golpe(*r, 10); // not points: the vehicle is not hurt
    EXPECT_EQ(camion.vida, 15);
    GolpePuntos(*r, 30);
    EXPECT_EQ(camion.vida, -5);
    EXPECT_TRUE(r->IsDestruido());
    const std::vector<std::pair<int32_t, int32_t>> esperado = {{37, 0}, {5, -1}};
    // Only the destruction messages arrive. Without REPARTE_IMPACTO the earlier hits were not
    // shared with the driver.
    EXPECT_EQ(ocupantes[0].recibidos, esperado);
    GolpePuntos(*r, 30); // no life left: nothing more
    EXPECT_EQ(camion.vida, -5);
}

TEST_F(Receptores, ReparteLosPuntosEntreLosOcupantes) {
    Llena(4);
    auto r = Crea("ENERGIA", ".FLAGS ( REPARTE_IMPACTO ) .BLINDAJE 0");
    ASSERT_TRUE(r);
    // Enough life to survive the hit; otherwise destruction messages would join the shared points.
    camion.vida = 1000;
    GolpePuntos(*r, 50);
    for (int i = 0; i < 4; i++) {
        // 50 / 4 = 12.5 reaches each occupant as 13, so the fraction is not dropped. The vehicle
        // still loses the full 50, not what is left after sharing.
        const std::vector<std::pair<int32_t, int32_t>> esperado = {{5, 13}};
        EXPECT_EQ(ocupantes[i].recibidos, esperado) << i;
    }
    EXPECT_EQ(camion.vida, 950);
}

// With a single occupant there is nobody to divide by, so the driver takes all 50 points. Sharing
// also works in the exact model, and the unknown flag OTRA does not make Init fail.
TEST_F(Receptores, ElConductorSoloRecibeSiempre) {
    Llena(1);
    ocupantes[0].vida = 5;
    auto r = Crea("EXACTO", ".FLAGS ( REPARTE_IMPACTO OTRA )");
    ASSERT_TRUE(r);
    GolpePuntos(*r, 50);
    const std::vector<std::pair<int32_t, int32_t>> esperado = {{5, 50}};
    EXPECT_EQ(ocupantes[0].recibidos, esperado);
}

TEST_F(Receptores, BloquesGrabadosIdaYVueltaYDanados) {
    auto r = Crea("EXACTO", ".FLAGS ( ATENUA_IMPACTO ) .BLINDAJE 4 .CONFIGURACION ( ( PISTOLA 3 ) ( CANION 2 ) )");
    ASSERT_TRUE(r);
    // Makes one count differ from zero, so the round trip shows that progress is saved as well as
    // the limits.
    Golpe(*r, 1);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(r->Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // This receiver gets neither Init nor SetValor, so its owner, flags, armour and entries can
    // come only from the block.
    auto h = CreaReceptorImpactos(int32_t(ReceptorImpactos::MODELO_EXACTO));
    auto rd = LeeBloqueReceptor(bytes);
    ASSERT_EQ(h->Serializa(0, rd.get()), 0);
    auto* e = static_cast<ReceptorImpacto*>(h.get());
    EXPECT_EQ(e->dueno, &camion);
    EXPECT_EQ(e->atenua, 1);
    EXPECT_EQ(e->blindaje, 4);
    ASSERT_EQ(e->limites.size(), 2u);
    EXPECT_EQ(e->limites[0].cuenta, 1);
    EXPECT_EQ(e->limites[1].tipo, 7);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(h->Serializa(1, &w2), 0);
    // Writing the restored receiver again must give identical bytes, which also covers fields not
    // compared one by one.
    EXPECT_EQ(BytesEscritos(w2), bytes);

    // The energy class cannot read an exact block; cut blocks and a lying count fail.
    auto otro = CreaReceptorImpactos(int32_t(ReceptorImpactos::MODELO_ENERGIA));
    // The first reader has already been consumed, so each attempt loads a fresh one.
    auto r2 = LeeBloqueReceptor(bytes);
    EXPECT_EQ(otro->Serializa(0, r2.get()), 1);
    EXPECT_EQ(otro->valido, 0);
    // Cuts at nothing, inside the start, halfway and one byte short. Each must return 1 and leave
    // valido at 0.
    for (size_t n : {size_t(0), size_t(5), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(n);
        auto c = CreaReceptorImpactos(int32_t(ReceptorImpactos::MODELO_EXACTO));
        auto rc = LeeBloqueReceptor(std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(n)));
        EXPECT_EQ(c->Serializa(0, rc.get()), 1);
        EXPECT_EQ(c->valido, 0);
    }
    // The entry count: before the presence word, the two entries and the last 8 bytes.
    const size_t cuenta = bytes.size() - 8 - 2 * 16 - 8;
    // The true count is 2. These values claim 127 entries, a negative number and none, and each
    // must be refused although the rest of the block is intact.
    for (uint8_t v : {uint8_t(0x7F), uint8_t(0xFF), uint8_t(0)}) {
        std::vector<uint8_t> b = bytes;
        b[cuenta] = v;
        // The count is stored low byte first, so the byte at offset 3 carries the sign; 0xFF there
        // makes it negative.
        b[cuenta + 3] = v == 0xFF ? 0xFF : 0;
        auto c = CreaReceptorImpactos(int32_t(ReceptorImpactos::MODELO_EXACTO));
        auto rc = LeeBloqueReceptor(b);
        EXPECT_EQ(c->Serializa(0, rc.get()), 1) << int(v);
    }
}
