// The player unit on the demo quay walking where a script sends it: a named position of the world's
// bank and a route of the mission, walked through a patrol record the unit makes for itself.
#include "comun/MundoPuerto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Scripts/EjecutorScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/MovimientoPatrullaje.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class RutaUsuario : public MundoPuerto {
protected:
    void SetUp() override {
        MundoPuerto::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(mundo.gestoresMapa, nullptr);
        banco = mundo.gestoresMapa->bancoPosiciones.get();
        ASSERT_NE(banco, nullptr);
        yo = std::make_unique<Bicho>("YO");
        yo->motor = &motor;
        yo->tipoMotor = 1;
        const Transfer* paseo = banco->FindTransfer("PASEO_INICIO");
        ASSERT_NE(paseo, nullptr);
        const PosMundo& p = paseo->GetPosicion();
        ASSERT_NE(p.poligono, nullptr);
        yo->pos[0] = p.x + 30, yo->pos[1] = p.y, yo->pos[2] = p.z;
        yo->poligono = p.poligono;
        ASSERT_EQ(unidad.Init(nullptr), 0);
        ASSERT_EQ(unidad.SetBicho(yo.get()), 0);
        gestor = unidad.GetGestorMovimiento();
        ASSERT_NE(gestor, nullptr);
    }
    void TearDown() override {
        if (yo) {
            unidad.QuitaBicho();
            yo->LeaveTransfer();
        }
        for (DocumentoMsb* d : documentos) g_ParserMsb->FreeDocumento(d);
        yo.reset();
        MundoPuerto::TearDown();
    }
    NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }

    BancoPosiciones* banco = nullptr;
    Motor motor;
    std::unique_ptr<Bicho> yo;
    ComporUsuario unidad;
    GestorMovimiento* gestor = nullptr;
    std::vector<DocumentoMsb*> documentos;
};

} // namespace

// A named position of the world's bank is asked for as its object: reserved for the unit, the
// order heading for its point. Nothing, or an entry of no bank of the world, is refused.
TEST_F(RutaUsuario, IrAPosPredefVaALaPosicionDelBancoDelMundo) {
    EXPECT_EQ(unidad.IrAPosPredef(nullptr, false, 0), 1);
    EntradaNombre suelta{"PASEO_MEDIO"};
    EXPECT_EQ(unidad.IrAPosPredef(&suelta, false, 0), 1);

    Transfer* medio = banco->FindTransfer("PASEO_MEDIO");
    ASSERT_NE(medio, nullptr);
    unidad.IrAPosPredef(medio, false, 0);
    EXPECT_EQ(gestor->GetTipoOrden(), GestorMovimiento::ORDEN_IR_A_POSICION);
    EXPECT_EQ(medio->GetOcupante(), yo.get());
    EXPECT_EQ(gestor->GetDestino().x, medio->GetPosicion().x);
    EXPECT_EQ(gestor->GetDestino().y, medio->GetPosicion().y);
}

// A mission route: the unit gains a patrol record and heads for the route's first point at once; a
// stop pauses it, and the route asked again starts over from its first point with the same record.
TEST_F(RutaUsuario, SigueUnaRutaDeLaMisionConSuPropiaPatrulla) {
    ASSERT_EQ(gestor->GetPatrulla(), nullptr);
    EXPECT_EQ(unidad.SetPatrullaDestinoYPausa(nullptr), 1);
    Ruta* ruta = mundo.mision->rutas.FindRuta("PATRULLA");
    ASSERT_NE(ruta, nullptr);

    ASSERT_EQ(unidad.SetPatrullaDestinoYPausa(ruta), 0);
    MovimientoPatrullaje* patrulla = gestor->GetPatrulla();
    ASSERT_NE(patrulla, nullptr);
    EXPECT_TRUE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MovimientoPatrullaje::YENDO);
    EXPECT_EQ(patrulla->cursor.ruta, ruta);
    EXPECT_EQ(gestor->GetDestino().x, 40.0f);
    EXPECT_EQ(gestor->GetDestino().y, 60.0f);

    unidad.StopMovimiento();
    EXPECT_FALSE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MovimientoPatrullaje::SUSPENDIDA);

    ASSERT_EQ(unidad.SetPatrullaDestinoYPausa(ruta), 0);
    EXPECT_EQ(gestor->GetPatrulla(), patrulla);
    EXPECT_EQ(patrulla->estado, MovimientoPatrullaje::YENDO);
    EXPECT_EQ(gestor->GetDestino().x, 40.0f);
}

// The script's USA_RUTA goes through the unit: the unit's patrol takes the route and heads for its
// first point; a route the mission does not have leaves the executor idle.
TEST_F(RutaUsuario, ElEjecutorSigueLaRutaDeUsaRuta) {
    GrupoScript grupo;
    grupo.nombre = "EQUIPO";
    auto lanza = [&](const std::string& ordenes, PeticionScript& peticion) {
        Script* s = grupo.CargaScript(Nodo("[ .NOMBRE S .ORDENES ( " + ordenes + " ) ]"));
        if (!s) return false;
        peticion.programa = s;
        peticion.grupo = &grupo;
        unidad.Mensaje(94, reinterpret_cast<intptr_t>(&peticion));
        return true;
    };
    EjecutorScript* e = unidad.GetEjecutorScript();
    ASSERT_NE(e, nullptr);

    PeticionScript otra;
    ASSERT_TRUE(lanza("! USA_RUTA NINGUNA ! ESPERAR_INFINITO", otra));
    EXPECT_EQ(e->ruta, nullptr);
    EXPECT_EQ(e->estado, EjecutorScript::INACTIVO);

    PeticionScript peticion;
    ASSERT_TRUE(lanza("! USA_RUTA PATRULLA ! ESPERAR_INFINITO", peticion));
    ASSERT_NE(e->ruta, nullptr);
    ASSERT_NE(gestor->GetPatrulla(), nullptr);
    EXPECT_EQ(gestor->GetPatrulla()->cursor.ruta, e->ruta);
    EXPECT_EQ(gestor->GetDestino().x, 40.0f);
}
