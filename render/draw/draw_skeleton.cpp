// Bones and joints of a skeleton, and the motion paths of its selected joints.
#include "render/draw/curve_mesh.h"
#include "render/draw/draw_common.h"

void GLRender::zvglDrawSkeleton(Skeleton* skeleton, unsigned flags, int panX, int panY) {
  sendBatchedCurves();
  if (!skeleton) return;
  double a = (flags & disp_transparent) ? 0.5 : 1.0;
  glEnable(GL_BLEND);
  for (Bone* bone : skeleton->bones) {
    if (!bone || (bone->flags & flag_invalid) || !bone->joint1 || !bone->joint2) continue;
    bool big = (bone->flags & flag_highlighted) && (flags & disp_highlight);
    glLineWidth(big ? 4.0f : 2.0f);
    if ((bone->flags & flag_selected) && (flags & disp_selection)) glColor4d(0.8, 0.9, 0, a);
    else glColor4d(0.2, 0.9, 0.4, a);
    glBegin(GL_LINES);
    glVertex2d(bone->joint1->x - panX, bone->joint1->y - panY);
    glVertex2d(bone->joint2->x - panX, bone->joint2->y - panY);
    glEnd();
  }
  for (SkRatPoint* joint : skeleton->joints) {
    if (!joint || (joint->flags & flag_invalid)) continue;
    if ((joint->flags & flag_selected) && (flags & disp_selection))
      glColor4d(gcolor_select.redD, gcolor_select.greenD, gcolor_select.blueD, a);
    else glColor4d(0, 0.8, 0, a);
    bool big = (joint->flags & flag_highlighted) && (flags & disp_highlight);
    glPointSize(static_cast<float>(big ? settings.jointSize * 1.5 : settings.jointSize));
    glBegin(GL_POINTS);
    glVertex2d(joint->x - panX, joint->y - panY);
    glEnd();
  }
  glPointSize(1);
  glLineWidth(1);
  glDisable(GL_BLEND);
  flushUnlessBatched();
}

void GLRender::zvglDrawPathsOfSelectedJoints(Skeleton* skeleton, unsigned flags, int panX,
                                             int panY, double zoom) {
  if (!skeleton) return;
  for (SkRatPoint* joint : skeleton->joints) {
    if (!joint || (joint->flags & flag_invalid) || !(joint->flags & flag_selected) ||
        !joint->path)
      continue;
    Path* path = joint->path;
    double factor = ((path->flags & flag_highlighted) && (flags & disp_highlight)) ? 4 : 2;
    Color colour;
    if ((path->flags & flag_selected) && (flags & disp_selection))
      colour.setValuesD(0.7, 0.7, 0.2, 1);
    else colour.setValuesD(0.8, 0.2, 0.8, 1);
    zvglDrawBSpline(path->curve, factor, flags, panX, panY, zoom, colour);
  }
  flushUnlessBatched();
}
