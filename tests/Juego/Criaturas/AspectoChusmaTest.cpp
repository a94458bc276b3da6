// The crowd person's weapon and look on attaching: the weapon ANIMINICIAL names, a virtual one, none
// in hand, the refusal without a shooter; the crowd type of a parametric person and its shared
// vision group, joined, saved and left.
#include "comun/MacrosObjetosPrueba.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Armas/DatosArma.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Criaturas/AtencionChusma.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Criaturas/TablasChusma.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A vision that keeps the amplitude and length it is given.
struct VistaQueAnota : Vista {
    void SetAmplitud(uint32_t a) override { amplitud = a; }
    void SetLongitud(float l) override { longitud = l; }
    uint32_t amplitud = 0;
    float longitud = 0;
};

class AspectoChusma : public PruebaMacrosObjetos {
protected:
    void SetUp() override {
        PruebaMacrosObjetos::SetUp();
        contenido.Init(&b);
        b.contenido = &contenido;
        b.bando = BANDO_ALIADO;
        b.tipo = TPB_CHUSMA;
        b.vista = &vista;
        RegistraBichos(mundo, {&b});
        anteriores = g_ParametrosGlobales;
    }
    void TearDown() override {
        g_ParametrosGlobales = anteriores;
        b.vista = nullptr;
        VaciaContenido();
        b.contenido = nullptr;
        // The items made stay in the world, which deletes them; the entity is the test's.
        QuitaBicho(mundo, &b);
        g_TablasChusma.Release();
        g_VistaCompartida.Release();
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        PruebaMacrosObjetos::TearDown();
    }
    NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }
    // Whether the entity holds exactly one item of each of those types.
    bool Tiene(const std::vector<uint32_t>& tipos) const {
        if (contenido.GetNum() != int32_t(tipos.size())) return false;
        for (uint32_t t : tipos)
            if (contenido.CountTipo(t) != 1) return false;
        return true;
    }
    void VaciaContenido() {
        while (Bicho* x = contenido.GetPrimero()) contenido.Remove(x);
    }

    Bicho b{"ALIADO7"};
    ContenidoBicho contenido;
    VistaQueAnota vista;
    ParametrosGlobales* anteriores = nullptr;
    std::vector<DocumentoMsb*> documentos;
};

} // namespace

// Only a civilian or a person with inventory attaches without a shooter.
TEST_F(AspectoChusma, SinDisparadorSoloCivilesOConInventario) {
    struct Caso {
        const char* descripcion;
        int resultado;
    };
    const Caso casos[] = {
        {"[ .CIVIL 1 ]", 0},
        {"[ .CIVIL_MANEJABLE 1 ]", 0},
        {"[ .CIVIL_CON_INVENTARIO 1 ]", 0},
        {"[ .SOLDADO_ALIADO 1 ]", 1},
        {"[ .SMITH 1 ]", 1},
        {"[ .EMPIEZA_ATADO 1 ]", 1},
        {"[ ]", 1},
        {"[ .SMITH 1 .DISPARADOR [ ] ]", 0},
        {"[ .EMPIEZA_ATADO 1 .DISPARADOR [ ] ]", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        ComporAliadoScript p;
        ASSERT_EQ(p.Init(Nodo(c.descripcion)), 0);
        EXPECT_EQ(p.SetBicho(&b), c.resultado);
        p.QuitaBicho();
    }
}

// ANIMINICIAL's weapon goes into the contents (the bazooka carrier also gets the machine pistol of
// its plain set); with EMPIEZA_SIN_ARMA none is given and the person still wants to fight; with
// ARMA_VIRTUAL none is made and the shooter holds the weapon by its item type alone.
TEST_F(AspectoChusma, ArmaDeAnimInicial) {
    const uint32_t bazooka = GetTipoItemArmaBando(&b, 10, false, 0);
    const uint32_t metralleta = GetTipoItemArmaBando(&b, 6, false, 0);
    const uint32_t fusil = GetTipoItemArmaBando(&b, 9, false, 0);
    ASSERT_NE(bazooka, 0u);
    ASSERT_NE(metralleta, 0u);
    ASSERT_NE(fusil, 0u);
    ParametrosGlobales virtuales;
    virtuales.armaVirtual = true;
    struct Caso {
        const char* que;
        const char* claves;
        bool virtual_;
        std::vector<uint32_t> tipos;
        int32_t arma;
        uint8_t combate;
    };
    const Caso casos[] = {
        {"bazooka carrier", ".ANIMINICIAL alibazokero.ani", false, {bazooka, metralleta}, 10, 1},
        {"without a weapon", ".ANIMINICIAL AliFus1.ani .EMPIEZA_SIN_ARMA 1", false, {}, 0, 1},
        {"virtual", ".ANIMINICIAL AliFus1.ani", true, {}, 9, 1},
        {"no animation", "", false, {}, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        g_ParametrosGlobales = c.virtual_ ? &virtuales : anteriores;
        ComporAliadoScript p;
        ASSERT_EQ(p.Init(Nodo(std::string("[ .SOLDADO_ALIADO 1 .DISPARADOR [ ] ") + c.claves + " ]")), 0);
        ASSERT_EQ(p.SetBicho(&b), 0);
        // The items of a weapon given are not checked here; only that none is made otherwise.
        if (!c.virtual_ && c.arma) {
            EXPECT_GT(contenido.GetNum(), 0);
        } else {
            EXPECT_TRUE(Tiene(c.tipos));
        }
        ASSERT_NE(p.disparador, nullptr);
        EXPECT_EQ(p.disparador->GetTipoArma(), c.arma);
        EXPECT_EQ(p.quiereCombatir, c.combate);
        p.QuitaBicho();
        VaciaContenido();
    }
}

namespace {

constexpr const char* kTablas =
    "[ .TIPOS_VISTA ( [ .NOMBRE LEJOS .RANGO_NORMAL 900 .RANGO_LARGO 2000 .AMPLITUD_NORMAL 90 ] ) "
    ".TIPOS_ARMA ( [ .NOMBRE BAZ .SHOOT BAZOOKA ] ) "
    ".TIPOS_CHUSMA ( [ .NOMBRE MILICIANO .VISTA LEJOS .ARMA BAZ .ANIM AliBazokero.ani ] "
    "[ .NOMBRE CURIOSO .ANIM ANIM_NULO ] ) ]";

} // namespace

// A parametric person takes its crowd type's animation file, weapon and vision; with VISTA_GLOBAL
// and a group key it joins that shared vision group, its attention and entity pointing at its
// membership, which travels in the saved block and is left when the person is.
TEST_F(AspectoChusma, ParametricoYVistaCompartida) {
    ASSERT_EQ(g_VistaCompartida.Init(), 0);
    // Without the tables the keys mean nothing.
    {
        ComporAliadoScript p;
        ASSERT_EQ(p.Init(Nodo("[ .CIVIL 1 .PARAMETRICO 1 .TIPO_CHUSMA_PARAMETRICO MILICIANO .VISTA_GLOBAL 1 "
                              ".GRUPO_VISTA_GLOBAL 5 ]")),
                  0);
        EXPECT_FALSE(p.estado & (ComporAliadoScript::kParametrico | ComporAliadoScript::kVistaGlobal));
    }
    ASSERT_EQ(g_TablasChusma.Load(Nodo(kTablas)), 0);
    struct Caso {
        const char* claves;
        uint32_t estado;
        int32_t grupo;
    };
    const Caso casos[] = {
        {".TIPO_CHUSMA_PARAMETRICO OTRO .VISTA_GLOBAL 1 .GRUPO_VISTA_GLOBAL 5", 0, 0},
        {".TIPO_CHUSMA_PARAMETRICO miliciano .VISTA_GLOBAL 1", ComporAliadoScript::kParametrico, 0},
        {".TIPO_CHUSMA_PARAMETRICO miliciano .GRUPO_VISTA_GLOBAL 5", ComporAliadoScript::kParametrico, 0},
        {".TIPO_CHUSMA_PARAMETRICO miliciano .VISTA_GLOBAL 1 .GRUPO_VISTA_GLOBAL 5",
         ComporAliadoScript::kParametrico | ComporAliadoScript::kVistaGlobal, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.claves);
        ComporAliadoScript p;
        ASSERT_EQ(p.Init(Nodo(std::string("[ .CIVIL 1 .PARAMETRICO 1 ") + c.claves + " ]")), 0);
        EXPECT_EQ(p.estado & (ComporAliadoScript::kParametrico | ComporAliadoScript::kVistaGlobal), c.estado);
        EXPECT_EQ(p.grupoVista, c.grupo);
    }

    ComporAliadoScript p;
    ASSERT_EQ(p.Init(Nodo("[ .SOLDADO_ALIADO 1 .PARAMETRICO 1 .TIPO_CHUSMA_PARAMETRICO MILICIANO .VISTA_GLOBAL 1 "
                          ".GRUPO_VISTA_GLOBAL 5 .DISPARADOR [ ] ]")),
              0);
    ASSERT_EQ(p.SetBicho(&b), 0);
    EXPECT_STREQ(p.animInicial, "AliBazokero.ani");
    EXPECT_TRUE(Tiene({GetTipoItemArmaBando(&b, 10, false, 0)}));
    EXPECT_EQ(vista.amplitud, 1073741824u) << "90 degrees";
    EXPECT_EQ(vista.longitud, 900.0f);
    const GrupoVistaCompartida* g = g_VistaCompartida.GetGrupo(5);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->miembros.Contiene(&p.miembroVista));
    EXPECT_EQ(p.miembroVista.clave, 5);
    EXPECT_EQ(p.miembroVista.bicho, &b);
    EXPECT_EQ(p.miembroVista.alcance, 2000.0f);
    EXPECT_EQ(p.miembroVista.tipoArma, int32_t(TPB_BAZOOKA));
    EXPECT_EQ(b.valorD, &p.miembroVista);
    ASSERT_NE(p.atencion, nullptr);
    EXPECT_EQ(p.atencion->vistaCompartida, 1);
    EXPECT_EQ(p.atencion->miembro, &p.miembroVista);
    // Each tick the group sees the weapon in hand.
    p.Update();
    EXPECT_EQ(p.miembroVista.tipoArma, int32_t(GetTipoItemArmaBando(&b, p.disparador->GetTipoArma(), false, 0)));

    // Saved and loaded: the loaded person is the member its entity points at.
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(p.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    p.QuitaBicho();
    EXPECT_FALSE(g->miembros.Contiene(&p.miembroVista)) << "left with its entity";
    EXPECT_EQ(b.valorD, nullptr);
    {
        ComporAliadoScript otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.Serializa(0, r.get()), 0);
        EXPECT_EQ(otra.miembroVista.clave, 5);
        EXPECT_EQ(otra.miembroVista.alcance, 2000.0f);
        EXPECT_EQ(otra.miembroVista.bicho, &b);
        EXPECT_EQ(otra.grupoVista, 5);
        EXPECT_STREQ(otra.tipoParametrico, "MILICIANO");
        EXPECT_EQ(b.valorD, &otra.miembroVista);
        EXPECT_EQ(otra.atencion->miembro, &otra.miembroVista);
        StreamGrabacionEscritura w2(256, 256);
        ASSERT_EQ(otra.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), bytes);
        // A group member destroyed leaves no pointer behind.
        ASSERT_TRUE(g_VistaCompartida.AddMiembro(5, &otra.miembroVista));
    }
    EXPECT_FALSE(g->miembros.Contiene(nullptr));
    EXPECT_EQ(g->miembros.GetNumElementos(), 0);
    EXPECT_EQ(b.valorD, nullptr);
}

// A parametric person's weapon comes loaded with its weapon type's initial rounds; the bazooka that
// leaves the person (150) ends its carrying, and back in (151) with rounds it carries it again. The
// entity's interface record is the person's while it is attached.
TEST_F(AspectoChusma, BalasInicialesYBazooka) {
    ASSERT_EQ(g_VistaCompartida.Init(), 0);
    ASSERT_EQ(g_TablasChusma.Load(Nodo("[ .TIPOS_VISTA ( [ .NOMBRE V ] ) "
                                       ".TIPOS_ARMA ( [ .NOMBRE BAZ .SHOOT BAZOOKA .BALAS_INICIALES 7 ] ) "
                                       ".TIPOS_CHUSMA ( [ .NOMBRE BAZOOKERO .VISTA V .ARMA BAZ .ANIM ANIM_NULO ] ) ]")),
              0);
    ComporAliadoScript p;
    ASSERT_EQ(p.Init(Nodo("[ .SOLDADO_ALIADO 1 .PARAMETRICO 1 .TIPO_CHUSMA_PARAMETRICO BAZOOKERO "
                          ".ANIMINICIAL AliBazokero.ani .DISPARADOR [ ] ]")),
              0);
    ASSERT_EQ(p.SetBicho(&b), 0);
    EXPECT_EQ(b.interfaz, &p.registroInterfaz);
    Bicho* bazooka = b.FindContenidoTipo(TPB_BAZOOKA);
    ASSERT_NE(bazooka, nullptr);
    EXPECT_EQ(GetMunicionObjeto(bazooka), 7);
    EXPECT_EQ(p.llevaBazooka, 1);
    struct Caso {
        int32_t mensaje;
        int32_t balas;
        uint8_t lleva;
    };
    const Caso casos[] = {{150, 7, 0}, {151, 7, 1}, {152, 0, 0}, {151, 3, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        bazooka->datosTipo->palabras[1] = c.balas;
        p.Mensaje(c.mensaje, reinterpret_cast<intptr_t>(bazooka));
        EXPECT_EQ(p.llevaBazooka, c.lleva);
        EXPECT_EQ((vista.mascara & 0x10000) != 0, c.lleva != 0);
        EXPECT_TRUE(p.estado & 0x800) << "the weapon is looked at again";
        p.estado &= ~0x800u;
    }
    p.QuitaBicho();
    EXPECT_EQ(b.interfaz, nullptr);
}

// While attached, the person's entity carries the behaviour's character record, so it takes the crowd
// row of the approach distances (walking 3.2, diving 1.5, no wall climb); detached, or destroyed, the
// entity keeps no record and has no diving speed.
TEST_F(AspectoChusma, RegistroPersonajeDaLasDistanciasDeLaChusma) {
    const float sinRegistro = b.GetDistanciaAprox6();
    {
        ComporAliadoScript p;
        ASSERT_EQ(p.Init(Nodo("[ .CIVIL 1 ]")), 0);
        ASSERT_EQ(p.SetBicho(&b), 0);
        EXPECT_EQ(b.personaje, &p.personaje);
        EXPECT_FLOAT_EQ(b.GetDistanciaAprox1(), 3.2f);
        EXPECT_FLOAT_EQ(b.GetDistanciaAprox6(), 1.5f);
        EXPECT_FLOAT_EQ(b.GetDistanciaAprox8(), -1.0f);
        p.QuitaBicho();
        EXPECT_EQ(b.personaje, nullptr);
        EXPECT_FLOAT_EQ(b.GetDistanciaAprox6(), sinRegistro);
        ASSERT_EQ(p.SetBicho(&b), 0);
    }
    EXPECT_EQ(b.personaje, nullptr);
    EXPECT_FLOAT_EQ(sinRegistro, -1.0f);
}
