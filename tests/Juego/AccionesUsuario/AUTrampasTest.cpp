// Foot traps and pits: the pit's token and its description read back by the parser, the walk, the
// animation and the trap completed however it ends, the shovel wearing out, unsuitable floors, and
// the saved blocks.
#include "UnidadPrueba.h"

#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUTrampas.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <string>

namespace {

constexpr uint32_t kTipoCepoPrueba = 71;
constexpr uint32_t kTipoPalaPrueba = 72;

class AUTrampasPrueba : public UnidadAccionesPrueba {
protected:
    void SetUp() override {
        UnidadAccionesPrueba::SetUp();
        ASSERT_EQ(volObjeto.Set(8, 5), 0);
        cepo = Nuevo("CEPO1", kTipoCepoPrueba, 0, 0);
        cepo->volumen = &volObjeto;
        datosPala.palabras[0] = 2;
        pala = Nuevo("PALA1", kTipoPalaPrueba, 0, 0, &datosPala);
        ASSERT_EQ(bicho->contenido->Add(cepo), 0);
        ASSERT_EQ(bicho->contenido->Add(pala), 0);
        poner = Accion<AUPonerCepo>("AUPonerCepo");
        excavar = Accion<AUExcavarTrampaFoso>("AUExcavarTrampaFoso");
        ASSERT_NE(poner, nullptr);
        ASSERT_NE(excavar, nullptr);
        suelo->flags |= AUExcavarTrampaFoso::kSueloExcavable;
    }
    bool EnMano(const Bicho* b) const { return b->contenedor == bicho.get(); }
    // Digs at (600, 300) up to the animation.
    void CavaHastaLaAnimacion() {
        OrdenaPunto(AUExcavarTrampaFoso::V_EXCAVA_TRAMPA_FOSO, 600, 300);
        ASSERT_EQ(excavar->estado, AUExcavarTrampaFoso::ANDANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(excavar->estado, AUExcavarTrampaFoso::LLEGADO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(excavar->estado, AUExcavarTrampaFoso::CAVANDO);
    }

    ColisionCilindro volObjeto;
    DatosEspecificos datosPala;
    Bicho *cepo = nullptr, *pala = nullptr;
    AUPonerCepo* poner = nullptr;
    AUExcavarTrampaFoso* excavar = nullptr;
};

} // namespace

TEST(TrampaFoso, TokenDelFoso) {
    const std::string largo(30, 'K');
    const struct {
        const char* unidad;
        int32_t n;
        std::string token;
    } casos[] = {{"ABC", 0, "ABC000_T"},
                 {"ABC", 1, "ABC001_T"},
                 {"ABC", 12345, "ABC345_T"},
                 {largo.c_str(), 7, std::string(26, 'K') + "007_T"},
                 {"", 0, "000_T"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.token);
        char t[32];
        TokenFoso(t, c.unidad, c.n);
        EXPECT_EQ(std::string(t), c.token);
    }
}

// Whatever the token and scenario name, the description reads back with that token, that name
// and the place in plain numbers; a buffer too small gives -1.
TEST(TrampaFoso, DescripcionLegible) {
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    const struct {
        const char* token;
        const char* escenario;
        std::string tokenLeido, escenarioLeido;
    } casos[] = {{"ABC000_T", "EXTERIOR", "ABC000_T", "EXTERIOR"},
                 {"A B]000_T", "muelle (norte)", "A B]000_T", "muelle (norte)"},
                 {".X000_T", "#esc", ".X000_T", "#esc"},
                 {"Q\"000_T", "", "Q_000_T", ""},
                 {"MACRO", "ENDMACRO", "MACRO", "ENDMACRO"}};
    const float pos[3] = {1234.5f, -0.25f, 7.0f};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.token);
        char texto[1024];
        const int n = TextoFoso(texto, sizeof texto, c.token, pos, c.escenario);
        ASSERT_GT(n, 0);
        EXPECT_NE(std::string(texto).find("( 1234.500000 -0.250000 7.000000 )"), std::string::npos);
        DocumentoMsb* doc = parser.ParseTexto(texto, nullptr);
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetRaiz(), nullptr);
        char leido[64] = {};
        doc->GetRaiz()->GetCadenaTag("TOKEN", leido, sizeof leido, "?");
        EXPECT_EQ(std::string(leido), c.tokenLeido);
        const NodoMsb* p = doc->GetRaiz()->FindTag("POS");
        ASSERT_NE(p, nullptr);
        p->GetCadenaTag("ESC", leido, sizeof leido, "?");
        EXPECT_EQ(std::string(leido), c.escenarioLeido);
        parser.FreeDocumento(doc);
        EXPECT_EQ(TextoFoso(texto, size_t(n), c.token, pos, c.escenario), -1);
    }
    parser.Free();
}

// The walk to the approach, "SOLTAR" (crouched "SOLTAR_EN_TIERRA") and the trap on the ground
// with event 185 at the first frame; a stop in the animation still puts it down, during the walk
// it stays held. No trap held: gesture 5.
TEST_F(AUTrampasPrueba, CepoPuesto) {
    struct Caso {
        const char* nombre;
        int32_t postura;
        int fin; // 0 the animation runs, 1 a stop in the animation, 2 a stop while walking
    };
    const Caso casos[] = {{"standing", EL_NORMAL, 0},
                          {"crouched", EL_AGACHADO, 0},
                          {"stop", EL_NORMAL, 1},
                          {"stop walking", EL_NORMAL, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        postura.actual = c.postura;
        if (!EnMano(cepo)) {
            ASSERT_EQ(bicho->contenido->Add(cepo), 0);
        }
        Oyente(cepo).eventos.clear();
        OrdenaPunto(AUPonerCepo::V_PON_CEPO, 500, 300);
        ASSERT_EQ(poner->estado, AUPonerCepo::ANDANDO);
        EXPECT_EQ(poner->gestoRetrato, 2);
        EXPECT_EQ(poner->posSoltar.poligono, suelo);
        if (c.fin == 2) {
            Ordena(AUPonerCepo::V_DEJA_DE_IR);
            EXPECT_FALSE(poner->IsActiva());
            EXPECT_TRUE(EnMano(cepo));
            EXPECT_EQ(Oyente(cepo).Cuenta(AUPonerCepo::kEventoPuesto), 0);
            continue;
        }
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(poner->estado, AUPonerCepo::SOLTANDO);
        EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion(c.postura == EL_NORMAL ? "SOLTAR" : "SOLTAR_EN_TIERRA"));
        if (c.fin == 1) {
            Ordena(AUPonerCepo::V_DEJA_DE_IR);
        } else {
            anim->framesRestantes = anim->GetNumFrames(anim->animacion);
            poner->Update();
            EXPECT_FALSE(EnMano(cepo));
            AcabaAnim();
            Tick(GestorMovimiento::HECHO);
        }
        EXPECT_FALSE(poner->IsActiva());
        EXPECT_FALSE(EnMano(cepo));
        // The ground tells the trap it was dropped (42); the action tells it once that it is set.
        EXPECT_EQ(Oyente(cepo).Cuenta(AUPonerCepo::kEventoPuesto), 1);
        EXPECT_EQ(Oyente(cepo).eventos.back(),
                  (std::pair<int32_t, intptr_t>{AUPonerCepo::kEventoPuesto, intptr_t(bicho.get())}));
        EXPECT_EQ(bicho->accionEnCurso, 0);
    }
    bicho->contenido->Remove(cepo);
    OrdenaPunto(AUPonerCepo::V_PON_CEPO, 500, 300);
    EXPECT_FALSE(poner->IsActiva());
    EXPECT_EQ(poner->gestoRetrato, 5);
}

// Two pits: each wears the shovel by one, the second, its last use, takes it away. A stop during
// the digging still makes the pit; a stop while walking makes none.
TEST_F(AUTrampasPrueba, FosoYPalaQueSeGasta) {
    CavaHastaLaAnimacion();
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("EXCAVAR_TRAMPA_FOSO"));
    EXPECT_EQ(excavar->gestoRetrato, 2);
    // Without an event point the pit is made at the first frame.
    anim->framesRestantes = anim->GetNumFrames(anim->animacion);
    excavar->Update();
    EXPECT_EQ(excavar->numFosos, 1);
    EXPECT_EQ(datosPala.palabras[0], 1);
    // Once per dig.
    excavar->Update();
    EXPECT_EQ(excavar->numFosos, 1);
    AcabaAnim();
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(excavar->IsActiva());
    EXPECT_EQ(bicho->accionEnCurso, 0);

    OrdenaPunto(AUExcavarTrampaFoso::V_EXCAVA_TRAMPA_FOSO, 600, 300);
    Ordena(AUExcavarTrampaFoso::V_DEJA_DE_IR);
    ASSERT_EQ(excavar->estado, AUExcavarTrampaFoso::PARANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(excavar->IsActiva());
    EXPECT_EQ(excavar->numFosos, 1);

    CavaHastaLaAnimacion();
    // A second dig order while digging is not taken.
    Orden o;
    o.tipo = AUExcavarTrampaFoso::V_EXCAVA_TRAMPA_FOSO;
    EXPECT_FALSE(excavar->OnEvento(o));
    Ordena(AUExcavarTrampaFoso::V_DEJA_DE_IR);
    EXPECT_FALSE(excavar->IsActiva());
    EXPECT_EQ(excavar->numFosos, 2);
    EXPECT_FALSE(EnMano(pala));
    EXPECT_FALSE(bicho->HasContenidoTipo(kTipoPalaPrueba));
}

// A floor without the dig flag, or no shovel: refused with gesture 5.
TEST_F(AUTrampasPrueba, SueloOPalaQueNoValen) {
    suelo->flags &= ~AUExcavarTrampaFoso::kSueloExcavable;
    OrdenaPunto(AUExcavarTrampaFoso::V_EXCAVA_TRAMPA_FOSO, 600, 300);
    EXPECT_FALSE(excavar->IsActiva());
    EXPECT_EQ(excavar->gestoRetrato, 5);
    EXPECT_EQ(bicho->accionEnCurso, 0);
    suelo->flags |= AUExcavarTrampaFoso::kSueloExcavable;
    bicho->contenido->Remove(pala);
    excavar->gestoRetrato = 0;
    OrdenaPunto(AUExcavarTrampaFoso::V_EXCAVA_TRAMPA_FOSO, 600, 300);
    EXPECT_FALSE(excavar->IsActiva());
    EXPECT_EQ(excavar->gestoRetrato, 5);
}

// Both blocks load back to the same bytes; a state or byte out of range, a negative count or a cut
// block fails, released.
TEST_F(AUTrampasPrueba, BloquesGuardados) {
    OrdenaPunto(AUPonerCepo::V_PON_CEPO, 500, 300);
    // Started by itself: through the unit a new order would end the foot trap.
    Orden o;
    o.tipo = AUExcavarTrampaFoso::V_EXCAVA_TRAMPA_FOSO;
    o.SetFloat(0, 600);
    o.SetFloat(4, 300);
    o.SetRef(12, suelo);
    ASSERT_TRUE(excavar->OnEvento(o));
    ASSERT_TRUE(poner->IsActiva());
    ASSERT_TRUE(excavar->IsActiva());
    // The test's floor is in no world table.
    poner->posSoltar.poligono = nullptr;
    excavar->posCavar.poligono = excavar->posFoso.poligono = nullptr;
    excavar->numFosos = 3;
    struct Caso {
        AccionUsuario* accion;
        int32_t* campo;
        int32_t malo;
        AccionUsuario* (*nueva)();
    };
    const Caso casos[] = {
        {poner, &poner->estado, 3, [] { return static_cast<AccionUsuario*>(new AUPonerCepo); }},
        {excavar, &excavar->estado, 5, [] { return static_cast<AccionUsuario*>(new AUExcavarTrampaFoso); }},
        {excavar, &excavar->numFosos, -1, [] { return static_cast<AccionUsuario*>(new AUExcavarTrampaFoso); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion->GetCodigo());
        const auto bytes = GrabaDatos(*c.accion);
        {
            std::unique_ptr<AccionUsuario> otra(c.nueva());
            auto r = Lector(bytes);
            ASSERT_EQ(otra->SerializaDatos(0, r.get()), 0);
            EXPECT_TRUE(otra->IsActiva());
            EXPECT_EQ(GrabaDatos(*otra), bytes);
        }
        const int32_t antes = *c.campo;
        *c.campo = c.malo;
        const auto malo = GrabaDatos(*c.accion);
        *c.campo = antes;
        auto corto = bytes;
        corto.pop_back();
        for (const auto& b : {malo, corto}) {
            std::unique_ptr<AccionUsuario> otra(c.nueva());
            auto r = Lector(b);
            EXPECT_EQ(otra->SerializaDatos(0, r.get()), 1);
            EXPECT_EQ(otra->cargada, 0);
            EXPECT_FALSE(otra->IsActiva());
        }
    }
}
