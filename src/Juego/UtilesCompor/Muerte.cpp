// Stand-in death component.
#include "Juego/UtilesCompor/Muerte.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/UtilesCompor/TablasMuerte.h"

int Muerte::SetBicho(Bicho* b) {
    bicho = b;
    if (!b) return 0;
    const int32_t fila = b->bandoOriginal == BANDO_ALIADO
                             ? GetVidaComandoToken(b->tipo == TPB_CHUSMA ? "CHUSMA" : b->GetNombreToken())
                             : 0;
    b->vidaMaxima = b->vida = CalculaVidaInicial(b->vidaMaxima, fila, b->bandoOriginal, GetEstadoPartida().dificultad);
    return 0;
}

int32_t Muerte::CalculaDanio(const RegistroImpacto& impacto, int32_t* reaccion) const {
    if (reaccion) *reaccion = 0;
    if (!bicho) return 0;
    int32_t vida = bicho->vida;
    if (!impacto.plantilla) return vida;
    const DatosOrden& d = impacto.plantilla->datos;
    SituacionMuerte situacion;
    situacion.estadoFisico = int32_t(bicho->tipoMotor);
    situacion.aguaProfunda = bicho->poligono && bicho->poligono->tipoSuelo == 4;
    situacion.dentroDe = bicho->dentroDe != nullptr;
    bool sinVida = false;
    const int32_t tipo = GetTipoMuerte(d.tipo, situacion, &sinVida);
    if (reaccion) *reaccion = tipo;
    if (sinVida) return 0;
    int64_t resto = vida;
    switch (d.modoDano) {
        case DANO_RESTA: resto -= d.cantidad; break;
        case DANO_MITAD: resto -= bicho->vidaMaxima / 2; break;
        default: resto = 0; break;
    }
    return resto < 0 ? 0 : int32_t(resto > vida ? vida : resto);
}

void Muerte::RecibeImpacto(const RegistroImpacto& impacto) {
    if (!bicho) return;
    // Impacts after the life reached 0 change nothing.
    if (bicho->vida > 0) bicho->vida = CalculaDanio(impacto, nullptr);
    estado = kImpactoTerminado;
}
