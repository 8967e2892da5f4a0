/*
 * Draws a mesh's quads and triangles in immediate mode, or records that drawing once into a
 * display list kept per generation and calls the list afterwards. Each corner indexes the shared
 * texture-coordinate, normal and vertex arrays separately.
 */
#include <GL/gl.h>

#include "render/classic/mesh_draw.h"

void drawMesh(const Mesh& mesh)
{
    glBegin(GL_QUADS);
    for (int32_t q = 0; q < mesh.quadCount; ++q) {
        const MeshQuad& quad = mesh.quads[q];
        for (int k = 0; k < 4; ++k) {
            glTexCoord2fv(mesh.texCoords[quad.texCoord[k]]);
            glNormal3fv(mesh.normals[quad.normal[k]]);
            // The vertex comes last: it takes the texture coordinate and normal set just before
            // it.
            glVertex3fv(mesh.vertices[quad.vertex[k]]);
        }
    }
    glEnd();

    // Begun and ended even when empty, as every built-in mesh is.
    glBegin(GL_TRIANGLES);
    for (int32_t t = 0; t < mesh.triangleCount; ++t) {
        const MeshTriangle& triangle = mesh.triangles[t];
        for (int k = 0; k < 3; ++k) {
            glTexCoord2fv(mesh.texCoords[triangle.texCoord[k]]);
            glNormal3fv(mesh.normals[triangle.normal[k]]);
            glVertex3fv(mesh.vertices[triangle.vertex[k]]);
        }
    }
    glEnd();
}

void drawKeptMesh(const Mesh& mesh, GlObjectName& kept, uint32_t generation)
{
    if (!isMadeNow(kept, generation)) {
        // Outside any context initGraphics set up, nothing is kept.
        const GLuint list = generation == 0 ? 0 : glGenLists(1);
        if (list == 0) {
            drawMesh(mesh);
            return;
        }
        // GL_COMPILE only records, so the glCallList below draws the mesh this first time as well.
        glNewList(list, GL_COMPILE);
        drawMesh(mesh);
        glEndList();
        markMadeNow(kept, list, generation);
    }
    glCallList(kept.name);
}
