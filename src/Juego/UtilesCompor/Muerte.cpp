// Stand-in death component.
#include "Juego/UtilesCompor/Muerte.h"

#include "Juego/Bichos/Bicho.h"

int32_t Muerte::CalculaDanio(const RegistroImpacto& impacto, int32_t* reaccion) const {
    if (reaccion) *reaccion = 0;
    if (!bicho) return 0;
    int32_t vida = bicho->vida;
    if (!impacto.plantilla) return vida;
    const DatosOrden& d = impacto.plantilla->datos;
    if (reaccion) *reaccion = d.tipo;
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
    bicho->vida = CalculaDanio(impacto, nullptr);
    estado = kImpactoTerminado;
}
